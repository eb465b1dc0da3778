#pragma once
// The farms the ask form offers, read when the form opens.

#include <vector>

#include "features/knowledge/data/question_asking.h"
#include "platform/state/future_provider.h"

namespace hub::knowledge {

engine::Task<std::vector<AskFarm>> fetchAskFarms(platform::Ref ref);

inline const auto askFarmsProvider =
    platform::FutureProvider<std::vector<AskFarm>>::autoDispose(fetchAskFarms, "askFarmsProvider");

}  // namespace hub::knowledge
