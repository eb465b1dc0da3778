#pragma once
// One stop of the seller's run sheet for a day: an order to hand over at a
// pickup or to deliver, with the words the card and the copied text use.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::seller_tools {

struct RunSheetStop {
  bool delivery = false;  // `fulfillment_type` "delivery" in any letter case
  // The order to open: `order_id`, or `id` when that is absent; only an
  // integer, so nothing else of the answer becomes part of a route.
  std::optional<std::int64_t> orderId;
  std::string orderNumber;  // "Order" when absent
  std::string address;      // `shipping_address`
  std::string slotStart;    // `pickup_slot_start` as sent
  std::string total;        // `total_amount` as sent

  static RunSheetStop fromJson(const nlohmann::json& stop);

  std::string kindText() const { return delivery ? "Delivery" : "Pickup"; }
  std::string totalText() const { return total + " MWK"; }
  // Number, kind, address, slot and total joined by " · ", empty ones kept.
  std::string copyLine() const;

  bool operator==(const RunSheetStop&) const = default;
};

// The stops of a run sheet answer, in its order.
std::vector<RunSheetStop> runSheetStops(const std::vector<nlohmann::json>& answer);

// "Run sheet — <date label>" and one numbered line per stop.
std::string runSheetCopyText(const std::string& dateLabel, const std::vector<RunSheetStop>& stops);
// "1 order to fulfill", "2 orders to fulfill".
std::string ordersToFulfillText(std::size_t stops);
// "yyyy-MM-dd" of the day, as the back end and the file name take it.
std::string runSheetDay(const platform::DateTime& day);
// "run-sheet-2026-12-14.pdf".
std::string runSheetPdfFileName(const platform::DateTime& day);

}  // namespace hub::seller_tools
