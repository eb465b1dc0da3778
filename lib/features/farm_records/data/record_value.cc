/*
 * Reads one JSON member into text, number and reading, and orders two such values for sorting; the
 * reading plays no part in the order.
 */
#include "features/farm_records/data/record_value.h"

#include "platform/json/json_values.h"

namespace hub::farm_records {

RecordValue RecordValue::at(const nlohmann::json& record, std::string_view key) {
  const nlohmann::json* value = platform::member(record, key);
  if (!value || value->is_null()) return {};
  RecordValue read{.text = platform::textAsReceived(*value), .reading = platform::asDouble(*value)};
  if (value->is_number()) read.number = value->get<double>();
  return read;
}

int compareRecordValues(const RecordValue& a, const RecordValue& b) {
  // Numerically 9 comes before 10; compared as texts, "10" would come before "9".
  if (a.number && b.number) return *a.number < *b.number ? -1 : *a.number > *b.number ? 1 : 0;
  if (a.number.has_value() != b.number.has_value()) return a.number ? -1 : 1;
  const int c = a.text.value_or("").compare(b.text.value_or(""));
  return (c > 0) - (c < 0);
}

}  // namespace hub::farm_records
