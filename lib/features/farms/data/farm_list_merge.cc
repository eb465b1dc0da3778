/*
 * Reads a farm list answer into one farm per id and puts the device's remaining farms in front of
 * them. mergeFarmLists reads each server farm's "id" as an integer without checking, so its second
 * argument should come from serverFarmsInOrder, which guarantees that.
 */
#include "features/farms/data/farm_list_merge.h"

#include <map>
#include <stdexcept>

namespace hub::farms {

using nlohmann::json;

std::vector<json> serverFarmsInOrder(const json& body) {
  std::vector<json> farms;
  // The test for the key must come before the lookup, since operator[] on a const object may not
  // be given a missing key.
  if (!body.is_object() || !body.contains("items") || body["items"].is_null()) return farms;
  const json& items = body["items"];
  if (!items.is_array()) throw std::runtime_error("Unexpected farm list answer");
  std::map<std::int64_t, size_t> placeOf;
  for (const json& item : items) {
    if (!item.is_object()) throw std::runtime_error("Unexpected farm in the farm list");
    auto id = item.find("id");
    if (id == item.end() || id->is_null()) continue;
    if (!id->is_number_integer()) throw std::runtime_error("Unexpected farm id in the farm list");
    const auto key = id->get<std::int64_t>();
    // For ids 3, 5, 3 the third item overwrites place 0, so the order stays 3, 5 with the later
    // content for 3.
    if (auto at = placeOf.find(key); at != placeOf.end()) {
      farms[at->second] = item;
    } else {
      placeOf.emplace(key, farms.size());
      farms.push_back(item);
    }
  }
  return farms;
}

std::vector<json> mergeFarmLists(const std::vector<json>& localFarms, const std::vector<json>& serverFarms) {
  std::map<std::int64_t, bool> onServer;
  for (const json& farm : serverFarms) onServer[farm["id"].get<std::int64_t>()] = true;
  std::vector<json> merged;
  for (const json& farm : localFarms) {
    // A local farm without an integer id cannot match and is kept.
    auto id = farm.find("id");
    if (id != farm.end() && id->is_number_integer() && onServer.count(id->get<std::int64_t>())) continue;
    merged.push_back(farm);
  }
  merged.insert(merged.end(), serverFarms.begin(), serverFarms.end());
  return merged;
}

}  // namespace hub::farms
