#pragma once
// What the multi-farm overview shows of one answer: the heading, the four
// totals and one tile per farm, with the answer's defaults applied. Numbers
// keep the text form they arrived in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/farms/data/farm_list_entry.h"

namespace hub::farms {

struct FarmOverviewTileView {
  std::string title;
  std::string subtitle;
  std::optional<std::int64_t> farmId;  // tappable only with an integer id
  bool operator==(const FarmOverviewTileView&) const = default;
};

struct FarmOverviewView {
  std::string heading;  // "5 farms"
  std::string eggs, pendingTasks, missedLogs, avgHealth;
  std::vector<FarmOverviewTileView> tiles;
  std::vector<FarmChoice> farms;  // the entries that are objects, for the strip

  // A wrongly shaped part (an "aggregate" that is not an object, "farms" not
  // a list, an entry not an object) counts as missing.
  static FarmOverviewView fromAnswer(const nlohmann::json& answer);
};

}  // namespace hub::farms
