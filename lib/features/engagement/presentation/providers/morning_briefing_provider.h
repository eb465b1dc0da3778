#pragma once
// One farm's morning briefing: fetched when its page first watches it,
// dropped when the page leaves, fetched again on invalidate (Try Again) only;
// a rebuild of the page asks nothing.

#include <cstdint>

#include "features/engagement/data/morning_briefing.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<MorningBriefing> fetchMorningBriefing(platform::Ref ref, std::int64_t farmId);

inline const auto morningBriefingProvider =
    platform::FutureProvider<MorningBriefing>::family<std::int64_t>(fetchMorningBriefing, true);

}  // namespace hub::engagement
