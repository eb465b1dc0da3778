#pragma once
// Achievement: one badge of GET "/engagement/achievements" and how far the
// user is from it.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::engagement {

struct Achievement {
  std::string name;
  std::optional<std::string> description;
  bool earned = false;
  std::optional<double> progress;
  std::optional<double> targetValue;

  // Throws platform::JsonFieldError when `json` is not an object; every
  // member is optional ("earned" counts only as the JSON true).
  static Achievement fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;

  // progress / target within 0…1, for a badge not earned that has both and a
  // target above 0; none otherwise (no bar is shown).
  std::optional<double> progressFraction() const;

  bool operator==(const Achievement&) const = default;
};

}  // namespace hub::engagement
