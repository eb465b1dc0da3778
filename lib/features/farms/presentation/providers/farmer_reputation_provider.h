#pragma once
// The farmer's reputation: fetched when the page first watches it, dropped
// when no page does (the next opening asks again), fetched again on
// invalidate. None when the server has no reputation yet (a null answer).

#include <optional>

#include "features/farms/data/farmer_reputation.h"
#include "platform/state/future_provider.h"

namespace hub::farms {

engine::Task<std::optional<FarmerReputation>> fetchFarmerReputation(platform::Ref ref);

inline const auto farmerReputationProvider = platform::FutureProvider<std::optional<FarmerReputation>>::autoDispose(
    fetchFarmerReputation, "farmerReputationProvider");

}  // namespace hub::farms
