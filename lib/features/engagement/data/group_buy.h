#pragma once
// One open group buy of GET "/engagement/group-buys", how full it is, and
// what a farmer sends to start one or a buyer to join one.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::engagement {

struct GroupBuy {
  std::optional<std::int64_t> id;  // none: it cannot be joined
  std::string title;               // "Group buy" when missing
  double currentQuantity = 0;      // 0 when missing, null or no number
  double targetQuantity = 1;       // 1 when missing, null or no number
  std::string unit;                // as received
  std::optional<std::string> status;
  std::optional<std::string> farmerName;
  std::optional<std::string> closesAt;  // as received

  static GroupBuy fromJson(const nlohmann::json& json);

  // current / target within 0…1 when the target is above 0; 0 otherwise.
  double fillFraction() const;
  // The fraction as a whole percentage, half away from zero (62.5 → 63).
  long fillPercent() const;
  // current + " / " + target + " " + unit ("5.0 / 8.0 kg").
  std::string progressText() const;
  // The card's line: progressText + " · " + percent + "% filled".
  std::string cardLine() const;

  bool operator==(const GroupBuy&) const = default;
};

// A quantity in its shortest form with at least one decimal (5 → "5.0", 12.5 → "12.5").
std::string quantityText(double quantity);

// What a farmer starts: "farmer_id", "title", "product_id" (null when none),
// "target_quantity", "unit", "hours_valid" 72, in this order.
struct NewGroupBuy {
  std::int64_t farmerId = 0;
  std::string title;
  std::optional<std::int64_t> productId;
  double targetQuantity = 0;
  std::string unit;

  nlohmann::ordered_json toJson() const;
};

}  // namespace hub::engagement
