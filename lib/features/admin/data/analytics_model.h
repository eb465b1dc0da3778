#pragma once
// AnalyticsModel: the platform-wide counters of GET "/admin/analytics", read
// by the dashboard, the analytics page and the monitor. Strict: a count that
// is not a whole number or a revenue that is not a number fails the decode
// (the pages then show their error), an absent or null one is 0.

#include <cstdint>
#include <string_view>
#include <vector>
#include "core/utils/decimal_amount.h"

#include <nlohmann/json.hpp>

namespace hub::admin {

struct AnalyticsModel {
  std::int64_t totalUsers = 0;
  std::int64_t totalFarmers = 0;
  std::int64_t totalCustomers = 0;
  std::int64_t farmEmployees = 0;
  std::int64_t adminUsers = 0;
  std::int64_t totalFarms = 0;
  std::int64_t activeFarms = 0;
  std::int64_t pendingFarms = 0;
  std::int64_t rejectedFarms = 0;
  std::int64_t totalProducts = 0;
  std::int64_t activeProducts = 0;
  std::int64_t pendingProducts = 0;
  std::int64_t rejectedProducts = 0;
  std::int64_t activeListingBoosts = 0;
  std::int64_t totalOrders = 0;
  DecimalAmount totalRevenue;  // kwacha, exact as sent
  std::int64_t activeOrders = 0;
  std::int64_t completedOrders = 0;
  std::int64_t pendingOrders = 0;
  std::int64_t cancelledOrders = 0;
  std::int64_t unsettledOrders = 0;
  std::int64_t pendingOffers = 0;
  std::int64_t pendingVerifications = 0;
  std::int64_t pendingKnowledgeFlags = 0;
  std::int64_t totalKnowledgeRequests = 0;
  std::int64_t totalKnowledgeResponses = 0;
  std::int64_t pendingDeletionRequests = 0;
  std::int64_t pendingVetCredentials = 0;
  std::int64_t pendingVetAiContributions = 0;
  std::int64_t certifiedVets = 0;
  std::int64_t totalVetAiContributions = 0;
  std::int64_t approvedVetAiContributions = 0;
  std::int64_t totalInvoices = 0;
  std::int64_t openInvoices = 0;
  std::int64_t overdueInvoices = 0;
  std::int64_t totalBills = 0;
  std::int64_t totalBookingClients = 0;
  std::int64_t totalBookings = 0;
  std::int64_t pendingBookings = 0;
  std::int64_t upcomingBookings7d = 0;
  std::int64_t totalCrmLeads = 0;
  std::int64_t openCrmLeads = 0;
  std::int64_t crmFollowUpsDue = 0;
  std::int64_t totalCrmActivities = 0;
  std::int64_t totalCollaborations = 0;
  std::int64_t activeCollaborations = 0;
  std::int64_t pendingCollaborationChanges = 0;
  std::int64_t activeTeamMembers = 0;
  std::int64_t activeFarmerPosts = 0;
  std::int64_t activeGroupBuys = 0;
  std::int64_t activeStandingOrders = 0;
  std::int64_t activeChallenges = 0;
  std::int64_t dailySpinsToday = 0;
  std::int64_t totalFavorites = 0;
  std::int64_t totalChatRooms = 0;
  std::int64_t chatMessages24h = 0;
  std::int64_t totalNotifications = 0;
  std::int64_t priceBoardEntries = 0;
  std::int64_t demandBoardEntries = 0;
  std::int64_t sellAssistRules = 0;

  static AnalyticsModel fromJson(const nlohmann::json& json);

  // completed / total orders in percent; 0 without orders.
  double orderCompletionRate() const;
  // Revenue per completed order in kwacha; 0 without completed orders.
  DecimalAmount averageOrderValue() const;

  // Every count with its key, in the answer's order (total_revenue apart).
  struct CountField {
    std::string_view key;
    std::int64_t AnalyticsModel::*member;
  };
  static const std::vector<CountField>& countFields();
};

}  // namespace hub::admin
