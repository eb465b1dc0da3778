#pragma once
// The back end's paths under a farmer's farms, built in one place from integer
// ids so that no caller glues "/farmers/farms/" and an id together itself.
// `child` names one collection of a farm ("daily-logs", "bird-batches", ...);
// `childItem` one record in it.

#include <cstdint>
#include <string>
#include <string_view>

namespace hub::farm_paths {

// "/farmers/farms": the account's farms (GET a page, POST a new one).
inline std::string farms() { return "/farmers/farms"; }

// "/farmers/farms/overview": the totals across the account's farms.
inline std::string overview() { return "/farmers/farms/overview"; }

// "/farmers/farms/<farm>".
inline std::string farm(std::int64_t farmId) { return farms() + "/" + std::to_string(farmId); }

// "/farmers/farms/<farm>/<collection>".
inline std::string child(std::int64_t farmId, std::string_view collection) {
  return farm(farmId) + "/" + std::string(collection);
}

// "/farmers/farms/<farm>/<collection>/<record>".
inline std::string childItem(std::int64_t farmId, std::string_view collection, std::int64_t recordId) {
  return child(farmId, collection) + "/" + std::to_string(recordId);
}

}  // namespace hub::farm_paths
