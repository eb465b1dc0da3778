#pragma once
// Sorting the loaded page of a record table by one column. Records without
// a value under the key go last whichever way the column is sorted, so
// flipping the direction never brings the gaps to the top.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::farm_records {

struct RecordSort {
  std::optional<std::string> key;
  bool ascending = false;

  // The same key again flips the direction; another key sorts it ascending.
  void toggle(const std::string& column);
};

// Stable. Numbers compare numerically, texts by character order (so ISO
// dates sort by time); null counts as missing. Values of different kinds
// (a number and a text) order numbers first.
void sortRecords(std::vector<nlohmann::json>& records, const std::string& key, bool ascending);

}  // namespace hub::farm_records
