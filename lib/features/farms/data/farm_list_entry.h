#pragma once
// The farm list's records: FarmListEntry, one card of the list (the device's
// copy or the server's farm), and FarmChoice, one farm a picker or the farm
// strip offers. Texts are kept as they came (a number as sent).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::offline {
struct LocalFarm;
}

namespace hub::farms {

// A farm to pick: its integer id (none: shown nowhere) and its label.
struct FarmChoice {
  std::optional<std::int64_t> id;
  std::string label;

  // The strip's rule: "id", else "farm_id", none unless an integer; "name",
  // else "farm_name", else "Farm".
  static FarmChoice forSwitcher(const nlohmann::json& farm);
  bool operator==(const FarmChoice&) const = default;
};

struct FarmListEntry {
  std::optional<std::int64_t> serverId;  // an integer "id" only
  // Made on this device and not yet uploaded: no id, a local one.
  bool localOnly = false;
  std::optional<std::string> name;
  std::optional<std::string> status;
  std::optional<std::string> location;
  std::optional<std::string> totalArea;
  std::optional<std::string> syncStatus;
  FarmChoice choice;

  static FarmListEntry fromJson(const nlohmann::json& farm);
  // fromJson of the farm's toApiMap form, read from its fields: a list of
  // two thousand farms makes no map of each.
  static FarmListEntry fromLocal(const offline::LocalFarm& farm);
  bool operator==(const FarmListEntry&) const = default;
};

// As mergeFarmLists (farm_list_merge.h) for entries: the device's entries
// the server does not list, then the server's in its order.
std::vector<FarmListEntry> mergeFarmEntries(const std::vector<FarmListEntry>& localFarms,
                                            const std::vector<FarmListEntry>& serverFarms);

}  // namespace hub::farms
