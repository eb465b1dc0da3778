/*
 * Decodes the console's analytics answer and derives two figures from it. One table pairs each
 * JSON key with the member it fills, and fromJson walks that table instead of naming every count.
 * Revenue is handled apart from the counts because it is a DecimalAmount, which keeps it out of
 * floating point. The completion rate and average order value are computed on request from the
 * decoded members, so they follow any later change to those.
 */
#include "features/admin/data/analytics_model.h"

#include "platform/json/json_fields.h"

namespace hub::admin {
namespace {

// Treats a missing key and an explicit null alike. The end test has to come first, since the end
// iterator must not be dereferenced.
bool absent(const nlohmann::json& json, std::string_view key) {
  auto it = json.find(key);
  return it == json.end() || it->is_null();
}

}  // namespace

// The single list of counts that fromJson reads, built on first use and shared afterwards. A new
// count needs a row here as well as its member; without the row the member keeps its default. The
// key must match the JSON exactly, because a misspelled one raises no error and simply looks
// absent. Row order does not affect the decoded values.
const std::vector<AnalyticsModel::CountField>& AnalyticsModel::countFields() {
  static const std::vector<CountField> fields{
      {"total_users", &AnalyticsModel::totalUsers},
      {"total_farmers", &AnalyticsModel::totalFarmers},
      {"total_customers", &AnalyticsModel::totalCustomers},
      {"farm_employees", &AnalyticsModel::farmEmployees},
      {"admin_users", &AnalyticsModel::adminUsers},
      {"total_farms", &AnalyticsModel::totalFarms},
      {"active_farms", &AnalyticsModel::activeFarms},
      {"pending_farms", &AnalyticsModel::pendingFarms},
      {"rejected_farms", &AnalyticsModel::rejectedFarms},
      {"total_products", &AnalyticsModel::totalProducts},
      {"active_products", &AnalyticsModel::activeProducts},
      {"pending_products", &AnalyticsModel::pendingProducts},
      {"rejected_products", &AnalyticsModel::rejectedProducts},
      {"active_listing_boosts", &AnalyticsModel::activeListingBoosts},
      {"total_orders", &AnalyticsModel::totalOrders},
      {"active_orders", &AnalyticsModel::activeOrders},
      {"completed_orders", &AnalyticsModel::completedOrders},
      {"pending_orders", &AnalyticsModel::pendingOrders},
      {"cancelled_orders", &AnalyticsModel::cancelledOrders},
      {"unsettled_orders", &AnalyticsModel::unsettledOrders},
      {"pending_offers", &AnalyticsModel::pendingOffers},
      {"pending_verifications", &AnalyticsModel::pendingVerifications},
      {"pending_knowledge_flags", &AnalyticsModel::pendingKnowledgeFlags},
      {"total_knowledge_requests", &AnalyticsModel::totalKnowledgeRequests},
      {"total_knowledge_responses", &AnalyticsModel::totalKnowledgeResponses},
      {"pending_deletion_requests", &AnalyticsModel::pendingDeletionRequests},
      {"pending_vet_credentials", &AnalyticsModel::pendingVetCredentials},
      {"pending_vet_ai_contributions", &AnalyticsModel::pendingVetAiContributions},
      {"certified_vets", &AnalyticsModel::certifiedVets},
      {"total_vet_ai_contributions", &AnalyticsModel::totalVetAiContributions},
      {"approved_vet_ai_contributions", &AnalyticsModel::approvedVetAiContributions},
      {"total_invoices", &AnalyticsModel::totalInvoices},
      {"open_invoices", &AnalyticsModel::openInvoices},
      {"overdue_invoices", &AnalyticsModel::overdueInvoices},
      {"total_bills", &AnalyticsModel::totalBills},
      {"total_booking_clients", &AnalyticsModel::totalBookingClients},
      {"total_bookings", &AnalyticsModel::totalBookings},
      {"pending_bookings", &AnalyticsModel::pendingBookings},
      {"upcoming_bookings_7d", &AnalyticsModel::upcomingBookings7d},
      {"total_crm_leads", &AnalyticsModel::totalCrmLeads},
      {"open_crm_leads", &AnalyticsModel::openCrmLeads},
      {"crm_follow_ups_due", &AnalyticsModel::crmFollowUpsDue},
      {"total_crm_activities", &AnalyticsModel::totalCrmActivities},
      {"total_collaborations", &AnalyticsModel::totalCollaborations},
      {"active_collaborations", &AnalyticsModel::activeCollaborations},
      {"pending_collaboration_changes", &AnalyticsModel::pendingCollaborationChanges},
      {"active_team_members", &AnalyticsModel::activeTeamMembers},
      {"active_farmer_posts", &AnalyticsModel::activeFarmerPosts},
      {"active_group_buys", &AnalyticsModel::activeGroupBuys},
      {"active_standing_orders", &AnalyticsModel::activeStandingOrders},
      {"active_challenges", &AnalyticsModel::activeChallenges},
      {"daily_spins_today", &AnalyticsModel::dailySpinsToday},
      {"total_favorites", &AnalyticsModel::totalFavorites},
      {"total_chat_rooms", &AnalyticsModel::totalChatRooms},
      {"chat_messages_24h", &AnalyticsModel::chatMessages24h},
      {"total_notifications", &AnalyticsModel::totalNotifications},
      {"price_board_entries", &AnalyticsModel::priceBoardEntries},
      {"demand_board_entries", &AnalyticsModel::demandBoardEntries},
      {"sell_assist_rules", &AnalyticsModel::sellAssistRules},
  };
  return fields;
}

AnalyticsModel AnalyticsModel::fromJson(const nlohmann::json& json) {
  // Needed before the lookups: find on a JSON value that is not an object returns end, so an array
  // or null would otherwise pass as an answer with every field absent.
  platform::requireObject(json, "analytics");
  AnalyticsModel model;
  // An absent count keeps the model's default: {"total_users": 12, "total_farms": null} sets
  // totalUsers to 12 and leaves totalFarms alone. A value that is present goes through
  // requiredInt. In the assignment, field.member binds first and .* then applies that pointer to
  // the model.
  for (const auto& field : countFields())
    if (!absent(json, field.key)) model.*field.member = platform::requiredInt(json, field.key);
  // A number, exactly as sent; text or a value it cannot hold fails the decode.
  if (!absent(json, "total_revenue")) {
    const auto& revenue = json.at("total_revenue");
    // The type is tested before the conversion, so 1250.5 reaches DecimalAmount while the text
    // "1250.5" becomes none and throws below.
    const auto exact = revenue.is_number() ? DecimalAmount::fromJson(revenue) : std::nullopt;
    if (!exact) throw platform::JsonFieldError("total_revenue", "is not an amount of kwacha");
    model.totalRevenue = *exact;
  }
  return model;
}

// A percentage, not a fraction: 3 completed of 8 orders give 37.5. With no orders it is 0, which
// avoids dividing by zero, and the casts keep the division from dropping the fraction.
double AnalyticsModel::orderCompletionRate() const {
  if (totalOrders < 1) return 0.0;
  return static_cast<double>(completedOrders) / static_cast<double>(totalOrders) * 100.0;
}

// Divides by completed orders, not by all of them: revenue of 900 with 4 completed out of 10
// orders averages 225, not 90. With none completed it returns a default amount instead of dividing
// by zero.
DecimalAmount AnalyticsModel::averageOrderValue() const {
  if (completedOrders < 1) return {};
  return totalRevenue.dividedBy(completedOrders, 2);
}

}  // namespace hub::admin
