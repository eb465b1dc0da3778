#pragma once
// One standing order of GET "/engagement/standing-orders" and what the
// create sheet sends.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::engagement {

struct StandingOrder {
  std::optional<std::int64_t> id;  // none: it cannot be paused or cancelled
  std::optional<std::string> productName;
  std::string quantity;          // as received
  std::string unit;              // as received
  std::string frequency;         // the stored value, as received
  std::string nextDeliveryDate;  // as received
  std::optional<std::string> farmerName;
  std::string status;  // empty when missing
  std::optional<std::string> notes;

  static StandingOrder fromJson(const nlohmann::json& json);

  // "2 kg · weekly".
  std::string amountLine() const;
  bool canPause() const { return status == "active"; }
  bool canCancel() const { return status != "cancelled"; }

  bool operator==(const StandingOrder&) const = default;
};

// The frequencies the sheet offers, in order: value and label.
struct Frequency {
  const char* value;
  const char* label;
};
const std::vector<Frequency>& standingOrderFrequencies();

// "farmer_id", "product_name", "quantity", "unit", "frequency",
// "next_delivery_date" ("yyyy-MM-dd"), "notes" only when given.
struct NewStandingOrder {
  std::int64_t farmerId = 0;
  std::string productName;
  double quantity = 1;
  std::string unit;
  std::string frequency = "weekly";
  std::string nextDeliveryDate;
  std::optional<std::string> notes;

  nlohmann::ordered_json toJson() const;
};

}  // namespace hub::engagement
