#pragma once
// MorningBriefing: GET "/engagement/briefing/<farm>", one farm's day as the
// back end sums it up. The figures are shown as received.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::engagement {

struct MorningBriefing {
  std::optional<std::string> farmName;
  std::string currentStreak;  // as received ("null" when missing)
  std::string eggsYesterday;
  bool loggedToday = false;  // only the JSON true
  std::string pendingTasks;
  std::string bookingsToday;
  std::vector<std::string> tips;  // each as received; none when missing or not a list

  // Throws platform::JsonFieldError when `json` is not an object.
  static MorningBriefing fromJson(const nlohmann::json& json);
};

}  // namespace hub::engagement
