#pragma once
// The app's locations of one farm, built from its integer id: "/farms/<id>",
// one of its pages ("/farms/<id>/tasks", `page` a fixed path written in code)
// and its general logs. No text from an answer becomes part of a location.

#include <cstdint>
#include <string>
#include <string_view>

namespace hub::farm_detail {

inline std::string farmLocation(std::int64_t farmId) { return "/farms/" + std::to_string(farmId); }
// "/farms/<id>/<page>": farmLocation(7, "logs/new") is "/farms/7/logs/new".
inline std::string farmLocation(std::int64_t farmId, std::string_view page) {
  return farmLocation(farmId) + "/" + std::string(page);
}
inline std::string farmLogLocation(std::int64_t farmId, std::int64_t logId) {
  return farmLocation(farmId, "logs") + "/" + std::to_string(logId);
}
inline std::string farmLogEditLocation(std::int64_t farmId, std::int64_t logId) {
  return farmLogLocation(farmId, logId) + "/edit";
}

}  // namespace hub::farm_detail
