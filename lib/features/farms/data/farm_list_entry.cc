/*
 * Builds the farm list's entries from server JSON or from the device's records, so that both
 * sources fill the same fields and can be shown together. Merging compares server ids only, so an
 * entry without one is never taken for a duplicate.
 */
#include "features/farms/data/farm_list_entry.h"

#include <set>

#include "core/offline/sync_status.h"
#include "features/farms/data/local_farm.h"
#include "platform/json/json_values.h"

namespace hub::farms {

using nlohmann::json;

namespace {

std::optional<std::string> textAt(const json& farm, const char* key) {
  const json* v = platform::member(farm, key);
  if (!v || v->is_null()) return std::nullopt;
  return platform::textAsReceived(*v);
}

}  // namespace

FarmChoice FarmChoice::forSwitcher(const json& farm) {
  FarmChoice c;
  const json* id = platform::member(farm, "id");
  // The fallback applies to a missing or null "id" only. An "id" sent as the text "7" stays
  // chosen, fails the integer test below and leaves the choice without an id.
  if (!id || id->is_null()) id = platform::member(farm, "farm_id");
  if (id && id->is_number_integer()) c.id = id->get<std::int64_t>();
  c.label = textAt(farm, "name").value_or(textAt(farm, "farm_name").value_or("Farm"));
  return c;
}

FarmListEntry FarmListEntry::fromJson(const json& farm) {
  FarmListEntry e;
  const json* id = platform::member(farm, "id");
  if (id && id->is_number_integer()) e.serverId = id->get<std::int64_t>();
  const json* local = platform::member(farm, "local_id");
  // Needs a missing or null "id", not merely an unset serverId: a farm with the text id "7" has no
  // serverId, yet does not count as local only.
  e.localOnly = (!id || id->is_null()) && local && !local->is_null();
  e.name = textAt(farm, "name");
  e.status = textAt(farm, "status");
  e.location = textAt(farm, "location");
  e.totalArea = textAt(farm, "total_area");
  e.syncStatus = textAt(farm, "sync_status");
  e.choice = FarmChoice::forSwitcher(farm);
  return e;
}

FarmListEntry FarmListEntry::fromLocal(const offline::LocalFarm& farm) {
  FarmListEntry e;
  e.serverId = farm.serverId;
  e.localOnly = !farm.serverId;
  e.name = farm.name;
  // A stored farm without a status is listed as "active", whereas fromJson leaves a missing status
  // empty.
  e.status = farm.status.value_or("active");
  e.location = farm.location;
  // The number goes through JSON so that it gets its text by the same conversion as a server
  // value.
  if (farm.totalArea) e.totalArea = platform::textAsReceived(json(*farm.totalArea));
  e.syncStatus = offline::syncStatusText(farm.syncStatus);
  e.choice = {.id = farm.serverId, .label = farm.name};
  return e;
}

std::vector<FarmListEntry> mergeFarmEntries(const std::vector<FarmListEntry>& localFarms,
                                            const std::vector<FarmListEntry>& serverFarms) {
  std::set<std::int64_t> onServer;
  for (const auto& farm : serverFarms)
    if (farm.serverId) onServer.insert(*farm.serverId);
  std::vector<FarmListEntry> merged;
  // With local ids none, 5 and 7 and server ids 7 and 9, the result is none, 5, 7, 9, where 7 is
  // the server's entry.
  for (const auto& farm : localFarms)
    if (!farm.serverId || !onServer.count(*farm.serverId)) merged.push_back(farm);
  merged.insert(merged.end(), serverFarms.begin(), serverFarms.end());
  return merged;
}

}  // namespace hub::farms
