#pragma once
// RecordValue: one value of a record as a table shows and sorts it, read
// from the answer once: the text as it came over the wire (12 → "12", 12.0
// → "12.0") and, for a JSON number, the number. A missing or null value has
// neither.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hub::farm_records {

struct RecordValue {
  std::optional<std::string> text;  // none: missing or null
  std::optional<double> number;     // only for a JSON number
  std::optional<double> reading;    // a number, or a text that reads as one

  static RecordValue at(const nlohmann::json& record, std::string_view key);
  bool present() const { return text.has_value(); }
  bool operator==(const RecordValue&) const = default;
};

// -1, 0, 1 between two present values: numbers numerically, other values by
// their text (so ISO dates sort by time), numbers before other values.
int compareRecordValues(const RecordValue& a, const RecordValue& b);

}  // namespace hub::farm_records
