/*
 * Reads the stops of a seller's run sheet and produces the words for it: the copied text, the
 * order count, the day and the PDF file name. Missing fields become defaults while reading, so the
 * text functions need no checks of their own.
 */
#include "features/seller_tools/data/run_sheet_stop.h"

#include "core/utils/text.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"

namespace hub::seller_tools {

namespace {

bool present(const nlohmann::json& stop, const char* key) {
  const auto* value = platform::member(stop, key);
  return value && !value->is_null();
}

}  // namespace

RunSheetStop RunSheetStop::fromJson(const nlohmann::json& stop) {
  RunSheetStop s;
  s.delivery = toLowerCase(platform::stringAt(stop, "fulfillment_type").value_or("")) == "delivery";
  // Null counts as absent and falls back to `id`. An `order_id` that is present but no integer
  // gives none, even when `id` is valid.
  s.orderId = present(stop, "order_id") ? platform::intAt(stop, "order_id") : platform::intAt(stop, "id");
  s.orderNumber = platform::stringAt(stop, "order_number").value_or("Order");
  s.address = platform::stringAt(stop, "shipping_address").value_or("");
  s.slotStart = platform::stringAt(stop, "pickup_slot_start").value_or("");
  s.total = platform::stringAt(stop, "total_amount").value_or("");
  return s;
}

std::vector<RunSheetStop> runSheetStops(const std::vector<nlohmann::json>& answer) {
  std::vector<RunSheetStop> stops;
  stops.reserve(answer.size());
  for (const auto& stop : answer) stops.push_back(RunSheetStop::fromJson(stop));
  return stops;
}

// Empty fields keep their separators, so each value stays at the same position in the line.
std::string RunSheetStop::copyLine() const {
  return orderNumber + " · " + kindText() + " · " + address + " · " + slotStart + " · " + totalText();
}

// Numbers start at 1 and follow the order of `stops`; every line, the last included, ends with a
// newline.
std::string runSheetCopyText(const std::string& dateLabel, const std::vector<RunSheetStop>& stops) {
  std::string text = "Run sheet — " + dateLabel + "\n";
  for (std::size_t i = 0; i < stops.size(); ++i) text += std::to_string(i + 1) + ". " + stops[i].copyLine() + "\n";
  return text;
}

// Zero takes the plural: "0 orders to fulfill".
std::string ordersToFulfillText(std::size_t stops) {
  return std::to_string(stops) + " order" + (stops == 1 ? "" : "s") + " to fulfill";
}

// Converted to local time first, because the date can differ: 22:30 UTC on December 13 is already
// December 14 at UTC+2.
std::string runSheetDay(const platform::DateTime& day) { return platform::formatDate(day.toLocal(), "yyyy-MM-dd"); }

std::string runSheetPdfFileName(const platform::DateTime& day) { return "run-sheet-" + runSheetDay(day) + ".pdf"; }

}  // namespace hub::seller_tools
