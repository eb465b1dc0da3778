#pragma once
// The seller hub's summary as the back end words it: counts as received,
// money rounded to whole kwacha. Missing or non-numeric counts read 0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "engine/ui/color.h"

namespace hub::seller_tools {

struct BuyerToSave {
  std::optional<std::int64_t> orderId;
  std::string buyerName;  // "Buyer" when absent
  std::string orderNumber;
};

struct SellerDashboard {
  double pendingOrders = 0, unsettledOrders = 0, lowStockProducts = 0, pendingApprovalProducts = 0;
  double crmFollowUpsDue = 0, crmPipelineOpen = 0, weekOrderCount = 0;
  double activeListingBoosts = 0;
  DecimalAmount weekRecordedRevenue, openArBalance;
  std::optional<double> pendingOffers;
  std::vector<BuyerToSave> buyersToSave;

  // Anything but an object reads as an empty answer; an amount beyond
  // DecimalAmount's range throws platform::JsonFieldError.
  static SellerDashboard fromJson(const nlohmann::json& answer);

  std::string boostsLine() const;
  std::string offersSubtitle() const;
};

// A count as received: 3 → "3", 2.5 → "2.5".
std::string countText(double value);
// "#,##0" + " MWK".
std::string sellerMoneyText(const DecimalAmount& value);
// Amber while something waits, else orange.
engine::Color waitingColor(double value);

}  // namespace hub::seller_tools
