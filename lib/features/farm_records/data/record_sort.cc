/*
 * Turns column choices into a sort key and direction, and sorts JSON records by giving sortRows a
 * reader that fetches the RecordValue under the key.
 */
#include "features/farm_records/data/record_sort.h"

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

void sortRecords(std::vector<json>& records, const std::string& key, bool ascending) {
  sortRows(records, key, ascending,
           [](const json& record, const std::string& k) { return RecordValue::at(record, k); });
}

}  // namespace hub::farm_records
