#pragma once
// The summary card over the achievements list and one card per badge.

#include <vector>

#include "engine/ui/ui.h"
#include "features/engagement/data/achievement.h"

namespace hub::engagement {

// "1 of 3 badges earned" with the share earned as a whole percentage.
engine::Node achievementsSummaryCard(engine::BuildContext& context, const std::vector<Achievement>& achievements);
engine::Node achievementCard(engine::BuildContext& context, const Achievement& achievement);

}  // namespace hub::engagement
