/*
 * Reads an achievement from a JSON record, writes it back under the same keys, and works out how
 * full its progress bar should be.
 */
#include "features/engagement/data/achievement.h"

#include <algorithm>

#include "platform/json/json_fields.h"

namespace hub::engagement {

Achievement Achievement::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "achievement");
  return Achievement{.name = platform::textOr(json, "name", ""),
                     .description = platform::optionalText(json, "description"),
                     .earned = platform::flagOr(json, "earned", false),
                     .progress = platform::optionalReal(json, "progress"),
                     .targetValue = platform::optionalReal(json, "target_value")};
}

nlohmann::json Achievement::toJson() const {
  nlohmann::json j = {{"name", name}, {"description", platform::orNull(description)}, {"earned", earned}};
  // An absent number goes out as an explicit null, so the key is present in the output either way.
  j["progress"] = progress ? nlohmann::json(*progress) : nlohmann::json(nullptr);
  j["target_value"] = targetValue ? nlohmann::json(*targetValue) : nlohmann::json(nullptr);
  return j;
}

std::optional<double> Achievement::progressFraction() const {
  if (earned || !progress || !targetValue || *targetValue <= 0) return std::nullopt;
  // Progress 3 of target 12 gives 0.25, and 15 of 12 is held at 1.0.
  return std::clamp(*progress / *targetValue, 0.0, 1.0);
}

}  // namespace hub::engagement
