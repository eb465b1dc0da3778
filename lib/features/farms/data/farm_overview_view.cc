/*
 * Turns the overview answer into ready display text, so that the page needs no defaults of its
 * own. The totals come from "aggregate", the tiles and the switcher's choices from "farms", and
 * the heading from "farm_count". Each text goes through one helper that puts a fallback in place
 * of a missing or null value.
 */
#include "features/farms/data/farm_overview_view.h"

#include "platform/json/json_values.h"

namespace hub::farms {
namespace {

std::string shown(const nlohmann::json& object, const char* key, const char* fallback) {
  const nlohmann::json* value = object.is_object() ? platform::member(object, key) : nullptr;
  if (!value || value->is_null()) return fallback;
  return platform::textAsReceived(*value);
}

}  // namespace

FarmOverviewView FarmOverviewView::fromAnswer(const nlohmann::json& answer) {
  // Stands in for a missing or misshapen aggregate, so the totals below take their fallbacks
  // without a separate branch; it is static because `aggregate` keeps a pointer to it.
  static const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json* aggregate = answer.is_object() ? platform::member(answer, "aggregate") : nullptr;
  if (!aggregate || !aggregate->is_object()) aggregate = &empty;
  const nlohmann::json* farms = answer.is_object() ? platform::member(answer, "farms") : nullptr;

  FarmOverviewView view;
  view.eggs = shown(*aggregate, "eggs_last_7d", "0");
  view.pendingTasks = shown(*aggregate, "pending_tasks", "0");
  view.missedLogs = shown(*aggregate, "missed_logs_7d", "0");
  view.avgHealth = shown(*aggregate, "avg_health_score", "\u2014");
  std::size_t entries = 0;
  if (farms && farms->is_array()) {
    entries = farms->size();
    for (const auto& farm : *farms) {
      FarmOverviewTileView tile;
      tile.title = shown(farm, "farm_name", "Farm");
      tile.subtitle = shown(farm, "location", "No location") + " \u00b7 " + shown(farm, "eggs_last_7d", "0") +
                      " eggs (7d) \u00b7 " + shown(farm, "pending_tasks", "0") + " tasks \u00b7 health " +
                      shown(farm, "health_score", "\u2014");
      // An entry that is not an object still gets a tile, made of fallbacks and without an id, but
      // no switcher choice. `tiles` and `farms` can therefore differ in length, and an index into
      // one must not be used for the other.
      if (farm.is_object()) {
        if (const auto* id = platform::member(farm, "farm_id"); id && id->is_number_integer())
          tile.farmId = id->get<std::int64_t>();
        view.farms.push_back(FarmChoice::forSwitcher(farm));
      }
      view.tiles.push_back(std::move(tile));
    }
  }
  const nlohmann::json* count = answer.is_object() ? platform::member(answer, "farm_count") : nullptr;
  // The server's count wins over the list's length: a farm_count of 5 with three entries reads "5
  // farms", and without farm_count the same list reads "3 farms".
  view.heading = (count && !count->is_null() ? platform::textAsReceived(*count) : std::to_string(entries)) + " farms";
  return view;
}

}  // namespace hub::farms
