#pragma once
// Sorting the loaded page of a record table by one column. Records without
// a value under the key go last whichever way the column is sorted, so
// flipping the direction never brings the gaps to the top.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/farm_records/data/record_value.h"

namespace hub::farm_records {

struct RecordSort {
  std::optional<std::string> key;
  bool ascending = false;

  // The same key again flips the direction; another key sorts it ascending.
  void toggle(const std::string& column);
};

// Stable, by compareRecordValues of `valueOf(row, key)` (a RecordValue);
// missing values last both ways.
template <class Row, class ValueOf>
void sortRows(std::vector<Row>& rows, const std::string& key, bool ascending, ValueOf valueOf) {
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& left, const Row& right) {
    const RecordValue& a = valueOf(left, key);
    const RecordValue& b = valueOf(right, key);
    if (!a.present() || !b.present()) return a.present() && !b.present();
    const int order = compareRecordValues(a, b);
    return ascending ? order < 0 : order > 0;
  });
}

// The answer's objects, by the value under `key`.
void sortRecords(std::vector<nlohmann::json>& records, const std::string& key, bool ascending);

}  // namespace hub::farm_records
