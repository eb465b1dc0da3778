/*
 * Keeps the figure tables as constant data and turns a row plus an AnalyticsModel into a value or
 * a text. A row names its counter by pointer to member, so it holds no number itself and the same
 * table serves any model. For the monitor, monitorMetric reads a tile's counter through
 * figureValue, works out the alert and hands back a Metric, whose displayValue makes the text.
 * Dashboard rows can first pass through forRole, which drops the ones a role may not see. The
 * tables are built once and not changed afterwards, so the functions share no other state and need
 * no order of calls.
 */
#include "features/admin/presentation/widgets/admin_figures.h"

#include <cstdio>

#include "features/admin/domain/admin_money.h"
#include "shared/widgets/breakpoints.h"

namespace hub::admin {
namespace {

using M = AnalyticsModel;
using engine::Color;

// The tables below share these colours, and some subjects keep one colour in two tables: farms,
// verifications, vet credentials, vet AI data and deletion requests look the same as a pending
// card and as a tool card. Change both rows together to keep that match.
constexpr Color kGreen{0xFF2E7D32}, kTeal{0xFF00897B}, kBlue{0xFF1E88E5}, kIndigo{0xFF3949AB}, kPurple{0xFF8E24AA},
    kPink{0xFFD81B60}, kRed{0xFFC62828}, kOrange{0xFFFF7A00}, kAmber{0xFFF9A825}, kBrown{0xFF6D4C41}, kCyan{0xFF00ACC1},
    kGrey{0xFF546E7A};

// Prints a whole number with no decimals and no grouping, so 12345 gives "12345". The value is a
// double because Metric and StatItem store their counts that way.
std::string digits(double value) {
  char text[32];
  // A 64-bit count takes at most 19 digits and a sign, which fits the 32 bytes with the closing
  // null. Passing the buffer size makes snprintf cut a longer number short instead of writing past
  // the end.
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

}  // namespace

// A null member selects the revenue, so a row without a counter needs no flag of its own here. A
// pointer to the first field of the model is still not null in C++, so the test cannot mistake a
// real counter for the revenue. Counts become doubles, which hold whole numbers exactly up to
// 2^53. A null count on a tool card means "no count", yet this function would return the revenue
// for it, so tool cards must not be passed in.
double figureValue(const AnalyticsModel& model, CountMember member) {
  // The revenue only to compare with zero; its text comes from the exact amount.
  return member ? static_cast<double>(model.*member) : model.totalRevenue.toDouble();
}

// clang-format off
const std::vector<DashboardFigure>& dashboardPendingCards() {
  // Rows are filled by position: label, count, icon, colour, route, then the three flags
  // superAdminOnly, isMoney and onlyAboveZero, which default to false. A new field in the middle
  // of DashboardFigure would shift the values after it, and swapped flags would still compile. The
  // list is built on the first call, which C++ makes thread-safe, and lives until the program
  // ends, so callers may keep the reference. Deletion requests is the one row here with
  // superAdminOnly set.
  static const std::vector<DashboardFigure> cards{
      {"Pending farms",     &M::pendingFarms,                "agriculture",     kGreen,  "/admin/farms"},
      {"Pending products",  &M::pendingProducts,             "inventory_2",     kTeal,   "/admin/market?status=pending"},
      {"Pending orders",    &M::pendingOrders,               "shopping_bag",    kBlue,   "/admin/market?tab=orders&status=pending"},
      {"Verifications",     &M::pendingVerifications,        "verified_user",   kIndigo, "/admin/verifications"},
      {"Vet credentials",   &M::pendingVetCredentials,       "medical_services", kPurple, "/admin/vet/credentials"},
      {"Vet AI data",       &M::pendingVetAiContributions,   "biotech",         kPink,   "/admin/vet/contributions"},
      {"Knowledge flags",   &M::pendingKnowledgeFlags,       "flag",            kRed,    "/admin/knowledge"},
      {"Deletion requests", &M::pendingDeletionRequests,     "person_off",      kRed,    "/admin/deletion-requests", true},
      {"Pending offers",    &M::pendingOffers,               "local_offer",     kOrange, "/admin/oversight?tab=offers"},
      {"CRM follow-ups",    &M::crmFollowUpsDue,             "event",           kAmber,  "/admin/oversight?tab=crm"},
      {"Unsettled orders",  &M::unsettledOrders,             "payments",        kBrown,  "/admin/market?tab=orders"},
      {"Overdue invoices",  &M::overdueInvoices,             "receipt_long",    kRed,    "/admin/accounting"},
      {"Collab changes",    &M::pendingCollaborationChanges, "handshake",       kCyan,   "/admin/oversight?tab=collab-changes"},
      {"Pending bookings",  &M::pendingBookings,             "calendar_month",  kGrey,   "/admin/oversight?tab=bookings"},
  };
  return cards;
}

// The headline totals. Revenue is the one row with a null count, and its trailing "false, true"
// leaves superAdminOnly off and sets isMoney. The two belong together: null makes figureValue read
// the revenue, and isMoney tells whoever shows the card that the figure is an amount and not a
// count.
const std::vector<DashboardFigure>& dashboardStatCards() {
  static const std::vector<DashboardFigure> cards{
      {"Total Users",    &M::totalUsers,             "people",          kBlue,   "/admin/users"},
      {"Farmers",        &M::totalFarmers,           "agriculture",     kGreen,  "/admin/users?role=farmer"},
      {"Customers",      &M::totalCustomers,         "person",          kTeal,   "/admin/users?role=customer"},
      {"Total Farms",    &M::totalFarms,             "home_work",       kBrown,  "/admin/farms"},
      {"Products",       &M::totalProducts,          "inventory_2",     kIndigo, "/admin/market"},
      {"Orders",         &M::totalOrders,            "shopping_cart",   kOrange, "/admin/market?tab=orders"},
      {"Invoices",       &M::totalInvoices,          "receipt_long",    kPurple, "/admin/accounting"},
      {"Revenue",        nullptr,                    "payments",        kGreen,  "/admin/analytics", false, true},
      {"CRM leads",      &M::openCrmLeads,           "contacts",        kAmber,  "/admin/oversight?tab=crm"},
      {"Bookings",       &M::totalBookings,          "calendar_month",  kCyan,   "/admin/oversight?tab=bookings"},
      {"Knowledge",      &M::totalKnowledgeRequests, "menu_book",       kPink,   "/admin/knowledge"},
      {"Certified vets", &M::certifiedVets,          "medical_services", kRed,   "/admin/vet/credentials"},
  };
  return cards;
}

// Chips use the same struct as the cards, so the empty icon string is there to keep the colour and
// route in their positions. The last row's "false, false, true" sets onlyAboveZero. Nothing in
// this function acts on that flag: whoever shows the chips has the model and must compare the
// count with zero, so 0 pending changes hides the chip and 1 shows it.
const std::vector<DashboardFigure>& dashboardChips() {
  static const std::vector<DashboardFigure> chips{
      {"Active posts",           &M::activeFarmerPosts,           "", kBlue, "/admin/oversight?tab=posts"},
      {"Collaborations",         &M::activeCollaborations,        "", kBlue, "/admin/oversight?tab=collaborations"},
      {"Booking clients",        &M::totalBookingClients,         "", kBlue, "/admin/oversight?tab=clients"},
      {"Bookings",               &M::totalBookings,               "", kBlue, "/admin/oversight?tab=bookings"},
      {"CRM leads (open)",       &M::openCrmLeads,                "", kBlue, "/admin/oversight?tab=crm"},
      {"Team members",           &M::activeTeamMembers,           "", kBlue, "/admin/oversight?tab=teams"},
      {"Farm employees",         &M::farmEmployees,               "", kBlue, "/admin/users?role=farm_employee"},
      {"Certified vets",         &M::certifiedVets,               "", kBlue, "/admin/vet/credentials"},
      {"Vet AI (approved)",      &M::approvedVetAiContributions,  "", kBlue, "/admin/vet/contributions"},
      {"Collab changes pending", &M::pendingCollaborationChanges, "", kBlue, "/admin/oversight?tab=collaborations", false, false, true},
  };
  return chips;
}

// Tool cards are plain links to the console's sections. Their count is null while isMoney stays
// false, and that pair is what tells them from the revenue card, where isMoney is true. The
// deletion requests row carries the same super-admin flag as its pending card, so forRole hides
// both from other roles.
const std::vector<DashboardFigure>& dashboardToolCards() {
  static const std::vector<DashboardFigure> cards{
      {"Platform monitor",  nullptr, "monitor_heart",        kRed,    "/admin/monitor"},
      {"Users",             nullptr, "people",               kBlue,   "/admin/users"},
      {"Farms",             nullptr, "agriculture",          kGreen,  "/admin/farms"},
      {"Market",            nullptr, "store",                kTeal,   "/admin/market"},
      {"Knowledge",         nullptr, "menu_book",            kPink,   "/admin/knowledge"},
      {"Market intel",      nullptr, "show_chart",           kIndigo, "/admin/market-intelligence"},
      {"Accounting",        nullptr, "account_balance",      kPurple, "/admin/accounting"},
      {"Oversight",         nullptr, "visibility",           kBrown,  "/admin/oversight"},
      {"Verifications",     nullptr, "verified_user",        kIndigo, "/admin/verifications"},
      {"Vet credentials",   nullptr, "medical_services",     kPurple, "/admin/vet/credentials"},
      {"Vet AI data",       nullptr, "biotech",              kPink,   "/admin/vet/contributions"},
      {"Notifications",     nullptr, "notifications_active", kOrange, "/admin/notifications"},
      {"Analytics",         nullptr, "analytics",            kCyan,   "/admin/analytics"},
      {"Settings",          nullptr, "settings",             kGrey,   "/admin/settings"},
      {"Actions log",       nullptr, "history",              kAmber,  "/admin/actions"},
      {"Deletion requests", nullptr, "person_off",           kRed,    "/admin/deletion-requests", true},
  };
  return cards;
}

// Here the flag comes before the route: label, count, alertWhenAboveZero, route. It is true for
// figures that stand for work waiting on someone, such as pending farms, open and overdue invoices
// or follow-ups due, and false for totals and for finished states such as rejected farms. Each
// module nests its tiles in an inner pair of braces after the title. The "Revenue (delivered)"
// tile has a null count, which monitorMetric turns into a money figure.
const std::vector<MonitorModule>& monitorModules() {
  static const std::vector<MonitorModule> modules{
      {"Users & access", {
          {"Total users",           &M::totalUsers,              false, "/admin/users"},
          {"Farmers",               &M::totalFarmers,            false, "/admin/users?role=farmer"},
          {"Customers",             &M::totalCustomers,          false, "/admin/users?role=customer"},
          {"Farm employees",        &M::farmEmployees,           false, "/admin/users?role=farm_employee"},
          {"Admins & moderators",   &M::adminUsers,              false, "/admin/users"},
          {"Pending verifications", &M::pendingVerifications,    true,  "/admin/verifications"},
          {"Deletion requests",     &M::pendingDeletionRequests, true,  "/admin/deletion-requests"}}},
      {"Farms & listings", {
          {"Total farms",           &M::totalFarms,          false, "/admin/farms"},
          {"Active farms",          &M::activeFarms,         false, "/admin/farms"},
          {"Pending farms",         &M::pendingFarms,        true,  "/admin/farms"},
          {"Rejected farms",        &M::rejectedFarms,       false, "/admin/farms"},
          {"Total products",        &M::totalProducts,       false, "/admin/market"},
          {"Active products",       &M::activeProducts,      false, "/admin/market"},
          {"Pending products",      &M::pendingProducts,     true,  "/admin/market?status=pending"},
          {"Rejected products",     &M::rejectedProducts,    false, "/admin/market"},
          {"Active listing boosts", &M::activeListingBoosts, false, "/admin/oversight?tab=boosts"}}},
      {"Marketplace & orders", {
          {"Total orders",                  &M::totalOrders,     false, "/admin/market?tab=orders"},
          {"Pending orders",                &M::pendingOrders,   true,  "/admin/market?tab=orders&status=pending"},
          {"Active orders",                 &M::activeOrders,    false, "/admin/market?tab=orders"},
          {"Completed orders",              &M::completedOrders, false, "/admin/market?tab=orders&status=delivered"},
          {"Unsettled (delivered, unpaid)", &M::unsettledOrders, true,  "/admin/market?tab=orders"},
          {"Pending offers",                &M::pendingOffers,   true,  "/admin/oversight?tab=offers"},
          {"Revenue (delivered)",           nullptr,             false, "/admin/analytics"}}},
      {"Accounting", {
          {"Total invoices",       &M::totalInvoices,   false, "/admin/accounting"},
          {"Open invoices (sent)", &M::openInvoices,    true,  "/admin/accounting"},
          {"Overdue invoices",     &M::overdueInvoices, true,  "/admin/accounting"},
          {"Total bills (AP)",     &M::totalBills,      false, "/admin/accounting"}}},
      {"Bookings & CRM", {
          {"Booking clients",    &M::totalBookingClients, false, "/admin/oversight?tab=clients"},
          {"Total bookings",     &M::totalBookings,       false, "/admin/oversight?tab=bookings"},
          {"Pending bookings",   &M::pendingBookings,     true,  "/admin/oversight?tab=bookings"},
          {"Upcoming (7 days)",  &M::upcomingBookings7d,  false, "/admin/oversight?tab=bookings"},
          {"CRM leads (all)",    &M::totalCrmLeads,       false, "/admin/oversight?tab=crm"},
          {"CRM leads (open)",   &M::openCrmLeads,        false, "/admin/oversight?tab=crm"},
          {"CRM follow-ups due", &M::crmFollowUpsDue,     true,  "/admin/oversight?tab=crm"},
          {"CRM activities",     &M::totalCrmActivities,  false, "/admin/oversight?tab=crm-activities"}}},
      {"Collaborations & team", {
          {"Collaborations (all)",   &M::totalCollaborations,         false, "/admin/oversight?tab=collaborations"},
          {"Active collaborations",  &M::activeCollaborations,        false, "/admin/oversight?tab=collaborations"},
          {"Pending collab changes", &M::pendingCollaborationChanges, true,  "/admin/oversight?tab=collab-changes"},
          {"Farm team members",      &M::activeTeamMembers,           false, "/admin/oversight?tab=teams"}}},
      {"Knowledge & trust", {
          {"Knowledge requests",  &M::totalKnowledgeRequests,  false, "/admin/knowledge"},
          {"Knowledge responses", &M::totalKnowledgeResponses, false, "/admin/knowledge"},
          {"Pending flags",       &M::pendingKnowledgeFlags,   true,  "/admin/knowledge"}}},
      {"Vet AI (poultry health)", {
          {"Pending vet credentials",  &M::pendingVetCredentials,      true,  "/admin/vet/credentials"},
          {"Certified veterinarians",  &M::certifiedVets,              false, "/admin/vet/credentials"},
          {"Pending AI contributions", &M::pendingVetAiContributions,  true,  "/admin/vet/contributions"},
          {"Approved contributions",   &M::approvedVetAiContributions, false, "/admin/vet/contributions"},
          {"Total contributions",      &M::totalVetAiContributions,    false, "/admin/vet/contributions"}}},
      {"Engagement", {
          {"Active farmer posts", &M::activeFarmerPosts,    false, "/admin/oversight?tab=posts"},
          {"Open group buys",     &M::activeGroupBuys,      false, "/admin/oversight?tab=group-buys"},
          {"Standing orders",     &M::activeStandingOrders, false, "/admin/oversight?tab=standing-orders"},
          {"Active challenges",   &M::activeChallenges,     false, "/admin/oversight?tab=challenges"},
          {"Daily spins today",   &M::dailySpinsToday,      false, "/admin/oversight"},
          {"Customer favorites",  &M::totalFavorites,       false, "/admin/oversight"}}},
      {"Communication", {
          {"Chat rooms",               &M::totalChatRooms,     false, "/admin/oversight?tab=chat"},
          {"Messages (24h)",           &M::chatMessages24h,    false, "/admin/oversight?tab=chat"},
          {"Notifications (all time)", &M::totalNotifications, false, "/admin/notifications"}}},
      {"Market intelligence", {
          {"Price board entries",  &M::priceBoardEntries,  false, "/admin/market-intelligence"},
          {"Demand board entries", &M::demandBoardEntries, false, "/admin/market-intelligence"}}},
      {"Seller automation", {
          {"Sell-assist rules", &M::sellAssistRules, false, "/admin/oversight?tab=sell-assist"}}},
  };
  return modules;
}

// These rows have no route and no alert flag, only label, count and icon. The grouping follows
// monitorModules but is a separate table: market intelligence and seller automation are one
// section here and two modules there, and cancelled orders are listed only here. A counter added
// to one table therefore does not appear in the other. "Total Revenue" has a null count; a
// StatItem made from it needs isMoney and money set, or displayValue would print plain digits.
const std::vector<AnalyticsSection>& analyticsSections() {
  static const std::vector<AnalyticsSection> sections{
      {"Users & access", {
          {"Total Users", &M::totalUsers, "people"}, {"Farmers", &M::totalFarmers, "agriculture"},
          {"Customers", &M::totalCustomers, "person"}, {"Farm employees", &M::farmEmployees, "badge"},
          {"Admins & moderators", &M::adminUsers, "admin_panel_settings"},
          {"Pending verifications", &M::pendingVerifications, "verified_user"},
          {"Deletion requests", &M::pendingDeletionRequests, "person_off"}}},
      {"Farms & listings", {
          {"Total Farms", &M::totalFarms, "home_work"}, {"Active Farms", &M::activeFarms, "check_circle"},
          {"Pending Farms", &M::pendingFarms, "pending"}, {"Rejected farms", &M::rejectedFarms, "cancel"},
          {"Total Products", &M::totalProducts, "inventory_2"}, {"Active Products", &M::activeProducts, "check_circle"},
          {"Pending Products", &M::pendingProducts, "pending"}, {"Rejected products", &M::rejectedProducts, "cancel"},
          {"Active listing boosts", &M::activeListingBoosts, "rocket_launch"}}},
      {"Marketplace & orders", {
          {"Total Orders", &M::totalOrders, "shopping_cart"}, {"Active Orders", &M::activeOrders, "local_shipping"},
          {"Completed Orders", &M::completedOrders, "done_all"}, {"Pending Orders", &M::pendingOrders, "pending"},
          {"Cancelled Orders", &M::cancelledOrders, "cancel"},
          {"Unsettled (delivered, unpaid)", &M::unsettledOrders, "payments"},
          {"Pending offers", &M::pendingOffers, "local_offer"}, {"Total Revenue", nullptr, "attach_money"}}},
      {"Accounting", {
          {"Total invoices", &M::totalInvoices, "receipt_long"}, {"Open invoices (sent)", &M::openInvoices, "send"},
          {"Overdue invoices", &M::overdueInvoices, "warning"}, {"Total bills (AP)", &M::totalBills, "request_quote"}}},
      {"Bookings & CRM", {
          {"Booking clients", &M::totalBookingClients, "groups"}, {"Bookings", &M::totalBookings, "calendar_month"},
          {"Pending bookings", &M::pendingBookings, "pending"}, {"Upcoming (7 days)", &M::upcomingBookings7d, "event"},
          {"CRM leads (all)", &M::totalCrmLeads, "contacts"}, {"Open CRM leads", &M::openCrmLeads, "contact_phone"},
          {"CRM follow-ups due", &M::crmFollowUpsDue, "alarm"}, {"CRM activities", &M::totalCrmActivities, "history"}}},
      {"Collaborations & team", {
          {"Collaborations (all)", &M::totalCollaborations, "handshake"},
          {"Active collaborations", &M::activeCollaborations, "check_circle"},
          {"Pending collab changes", &M::pendingCollaborationChanges, "pending"},
          {"Team members", &M::activeTeamMembers, "groups"}}},
      {"Knowledge & trust", {
          {"Knowledge requests", &M::totalKnowledgeRequests, "help"},
          {"Knowledge responses", &M::totalKnowledgeResponses, "forum"},
          {"Knowledge flags", &M::pendingKnowledgeFlags, "flag"}}},
      {"Vet AI (poultry health)", {
          {"Pending vet credentials", &M::pendingVetCredentials, "pending"},
          {"Certified veterinarians", &M::certifiedVets, "medical_services"},
          {"Pending AI contributions", &M::pendingVetAiContributions, "pending"},
          {"Approved contributions", &M::approvedVetAiContributions, "check_circle"},
          {"Total contributions", &M::totalVetAiContributions, "biotech"}}},
      {"Engagement", {
          {"Active posts", &M::activeFarmerPosts, "article"}, {"Open group buys", &M::activeGroupBuys, "group_add"},
          {"Standing orders", &M::activeStandingOrders, "repeat"}, {"Active challenges", &M::activeChallenges, "emoji_events"},
          {"Daily spins today", &M::dailySpinsToday, "casino"}, {"Customer favorites", &M::totalFavorites, "favorite"}}},
      {"Communication", {
          {"Chat rooms", &M::totalChatRooms, "forum"}, {"Messages (24h)", &M::chatMessages24h, "chat"},
          {"Notifications", &M::totalNotifications, "notifications"}}},
      {"Market intelligence & automation", {
          {"Price board entries", &M::priceBoardEntries, "sell"},
          {"Demand board entries", &M::demandBoardEntries, "trending_up"},
          {"Sell-assist rules", &M::sellAssistRules, "auto_fix_high"}}},
  };
  return sections;
}
// clang-format on

std::vector<DashboardFigure> forRole(const std::vector<DashboardFigure>& figures, const std::string& role) {
  // The result is a copy in table order, so a caller can change it without touching the shared
  // static list.
  std::vector<DashboardFigure> out;
  // The role must match "super_admin" exactly, case included; an empty or unknown role just gets
  // the unflagged rows. The pending cards have 14 rows with one flagged, so "admin" gets 13 and
  // "super_admin" 14. The onlyAboveZero flag is not looked at, as no model is at hand to read the
  // count from.
  for (const auto& f : figures)
    if (!f.superAdminOnly || role == "super_admin") out.push_back(f);
  return out;
}

// The comparison is strict, so a window exactly as wide as the tablet breakpoint already gets 3
// columns.
int dashboardCardColumns(double windowWidth) { return windowWidth < widgets::Breakpoints::kTablet ? 2 : 3; }
// The stat cards and the monitor take their columns from the same shared breakpoint function, so a
// change there moves both grids, while the pending and tool cards keep their own two-step rule
// above.
int dashboardStatColumns(double windowWidth) { return widgets::Breakpoints::gridCrossAxisCount(windowWidth); }
int monitorColumns(double windowWidth) { return widgets::Breakpoints::gridCrossAxisCount(windowWidth); }

// Money is formatted from the exact DecimalAmount and not from value, since a double cannot hold
// most decimal fractions exactly. When isMoney is false the money field is ignored, even if it is
// filled.
std::string Metric::displayValue() const { return isMoney ? formatAdminMoney(money) : digits(value); }
// Works like Metric::displayValue, with count in the place of value. Whoever fills a StatItem for
// the revenue must set both isMoney and money, because count alone would lose the exact amount.
std::string StatItem::displayValue() const { return isMoney ? formatAdminMoney(money) : digits(count); }

// Joins one tile with the current model into a Metric that stands on its own: strings and amounts
// are copied, so it stays valid after the model is gone.
Metric monitorMetric(const AnalyticsModel& model, const MonitorTile& tile) {
  // Read once, so the number shown and the alert test agree. For the revenue tile this is the
  // amount as a double.
  const double value = figureValue(model, tile.count);
  // With pendingFarms at 3, the "Pending farms" tile gives value 3, alert true and the text "3";
  // at 0 the alert is off. "Total farms" at 3 raises no alert, as its flag is false. The money
  // field is filled for counters too, which does no harm because isMoney is true only for a null
  // count. Designated initializers must stay in the order in which Metric declares its fields.
  return {.label = tile.label,
          .value = value,
          .route = tile.route,
          .alert = tile.alertWhenAboveZero && value > 0,
          .isMoney = tile.count == nullptr,
          .money = model.totalRevenue};
}

// Gives completed orders as a percentage of the total. Without orders there is nothing to divide
// by, so zero and negative totals return the fixed text before the division is reached. The result
// is not capped: a completed count above the total would give more than 100%.
std::string completionRateText(const AnalyticsModel& model) {
  // Worked out exactly and rounded half away from zero, as money is: the
  // rate as a double (66.666666666666671) has more digits than an amount holds.
  if (model.totalOrders < 1) return "0.0%";
  // Multiplying by 100 first keeps the dividend a whole number, so rounding happens once, in the
  // division. With 2 of 3 orders completed, 200 / 3 rounds to 66.7 and gives "66.7%"; dividing
  // first to one decimal would give 0.7 and so 70%. On a tie, 1 of 16 is 6.25 and becomes "6.3%".
  return DecimalAmount::fromInteger(model.completedOrders * 100).dividedBy(model.totalOrders, 1).fixed(1) + "%";
}

}  // namespace hub::admin
