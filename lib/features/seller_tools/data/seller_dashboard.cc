/*
 * Reads the hub's summary answer into counts, amounts and a buyer list, then words those values
 * for the page. Counts and buyers are read leniently, so a bad count or entry does not stop the
 * rest, while an amount out of range fails the whole read. The wording functions work on the
 * parsed values alone and can be called in any order.
 */
#include "features/seller_tools/data/seller_dashboard.h"

#include "core/utils/amount_fields.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"

namespace hub::seller_tools {

namespace {

double count(const nlohmann::json& answer, const char* key) {
  const auto* value = platform::member(answer, key);
  return value && value->is_number() ? value->get<double>() : 0.0;
}

// The type check comes first so that requiredAmount is asked only about a number; a missing key,
// null or a text gives the default amount instead of an error.
DecimalAmount money(const nlohmann::json& answer, const char* key) {
  const auto* value = platform::member(answer, key);
  return value && value->is_number() ? requiredAmount(answer, key) : DecimalAmount();
}

}  // namespace

SellerDashboard SellerDashboard::fromJson(const nlohmann::json& answer) {
  SellerDashboard d;
  d.pendingOrders = count(answer, "pending_orders");
  d.unsettledOrders = count(answer, "unsettled_orders");
  d.lowStockProducts = count(answer, "low_stock_products");
  d.pendingApprovalProducts = count(answer, "pending_approval_products");
  d.crmFollowUpsDue = count(answer, "crm_follow_ups_due");
  d.crmPipelineOpen = count(answer, "crm_pipeline_open");
  d.weekOrderCount = count(answer, "week_order_count");
  d.weekRecordedRevenue = money(answer, "week_recorded_revenue");
  d.openArBalance = money(answer, "open_ar_balance");
  d.activeListingBoosts = count(answer, "active_listing_boosts");
  // Left unset rather than 0 when the key is missing or not a number; offersSubtitle() words both
  // cases alike.
  if (const auto* offers = platform::member(answer, "pending_offers"); offers && offers->is_number())
    d.pendingOffers = offers->get<double>();
  for (const auto& buyer : platform::arrayAt(answer, "buyers_to_save")) {
    // Entries that are not objects are dropped, so the list can be shorter than the one received.
    // A buyer without an order id stays, with orderId empty.
    if (!buyer.is_object()) continue;
    d.buyersToSave.push_back({.orderId = platform::intAt(buyer, "order_id"),
                              .buyerName = platform::stringAt(buyer, "buyer_name").value_or("Buyer"),
                              .orderNumber = platform::stringAt(buyer, "order_number").value_or("")});
  }
  return d;
}

std::string countText(double value) { return platform::formatNumber(value, "#0.##"); }

std::string sellerMoneyText(const DecimalAmount& value) { return value.grouped(0) + " MWK"; }

engine::Color waitingColor(double value) { return value > 0 ? 0xFFF9A825 : 0xFFFF7A00; }

// Exactly 1 is singular: 0 gives "0 active featured listings", 1 gives "1 active featured
// listing".
std::string SellerDashboard::boostsLine() const {
  return countText(activeListingBoosts) + " active featured listing" + (activeListingBoosts == 1 ? "" : "s");
}

std::string SellerDashboard::offersSubtitle() const {
  if (pendingOffers && *pendingOffers > 0) return countText(*pendingOffers) + " pending — accept, counter, or decline";
  return "Negotiate with buyers";
}

}  // namespace hub::seller_tools
