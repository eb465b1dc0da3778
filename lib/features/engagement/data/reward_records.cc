/*
 * Reads the spin's answer and a community challenge into records whose gaps are already filled for
 * display. A challenge's progress and target stay text, since they are only shown and never
 * calculated with.
 */
#include "features/engagement/data/reward_records.h"

#include "features/engagement/data/engagement_values.h"
#include "features/engagement/data/strict_fields.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {
SpinResult SpinResult::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "spin result");
  return SpinResult{.rewardLabel = platform::optionalAsReceived(json, "reward_label").value_or(""),
                    .message = platform::optionalText(json, "message"),
                    .rewardType = platform::optionalText(json, "reward_type"),
                    .alreadySpun = platform::flagOr(json, "already_spun", false)};
}

std::optional<std::string> SpinResult::rewardMessage() const {
  // An empty message counts as none: "" with type "streak_shield" gives that type's built-in text.
  if (message && !message->empty()) return message;
  // Comparing the optional directly is enough, as an absent type equals no string and falls
  // through to none.
  if (rewardType == "featured_listing")
    return "Featured listing boost applies to your top active product for 24 hours.";
  if (rewardType == "streak_shield") return "Your next missed logging day will be forgiven once.";
  if (rewardType == "badge_boost") return "A highlight badge appears on your marketplace profile for 48 hours.";
  return std::nullopt;
}

Challenge Challenge::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "challenge");
  return Challenge{.id = recordId(json),
                   .title = platform::optionalText(json, "title").value_or("Challenge"),
                   .description = platform::optionalText(json, "description"),
                   .progress = shownAsReceived(json, "progress"),
                   .targetValue = shownAsReceived(json, "target_value"),
                   .joined = platform::flagOr(json, "joined", false),
                   .completed = platform::flagOr(json, "completed", false)};
}

// With progress 3, target 10 and no description this reads "3/10 · "; the separator stays.
std::string Challenge::subtitle() const { return progress + "/" + targetValue + " · " + description.value_or(""); }

// Only a missing description gets the placeholder; one that is present but empty is returned as it
// is.
std::string Challenge::descriptionText() const { return description.value_or("No description available."); }

}  // namespace hub::engagement
