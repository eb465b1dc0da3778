#include "features/farm_records/data/record_sort.h"

#include <algorithm>

#include "platform/json/json_values.h"

namespace hub::farm_records {

using nlohmann::json;

void RecordSort::toggle(const std::string& column) {
  if (key == column) {
    ascending = !ascending;
  } else {
    key = column;
    ascending = true;
  }
}

namespace {

const json* present(const json& record, const std::string& key) {
  const json* value = platform::member(record, key);
  return value && !value->is_null() ? value : nullptr;
}

// -1, 0, 1 in natural order.
int compareValues(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (a.is_string() && b.is_string()) {
    const int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
    return (c > 0) - (c < 0);
  }
  if (a.is_number() != b.is_number()) return a.is_number() ? -1 : 1;
  const std::string x = platform::textAsReceived(a), y = platform::textAsReceived(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

void sortRecords(std::vector<json>& records, const std::string& key, bool ascending) {
  std::stable_sort(records.begin(), records.end(), [&](const json& left, const json& right) {
    const json* a = present(left, key);
    const json* b = present(right, key);
    if (!a || !b) return a != nullptr && b == nullptr;  // missing last, both ways
    const int order = compareValues(*a, *b);
    return ascending ? order < 0 : order > 0;
  });
}

}  // namespace hub::farm_records
