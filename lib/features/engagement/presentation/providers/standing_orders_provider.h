#pragma once
// The user's standing orders, one member per view: as the farmer they are
// placed with (true) or as the customer who placed them (false). A member
// lives on once made; invalidating it fetches again while its list stays.

#include <vector>

#include "features/engagement/data/standing_order.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<std::vector<StandingOrder>> fetchStandingOrders(platform::Ref ref, bool asFarmer);

inline const auto standingOrdersProvider =
    platform::FutureProvider<std::vector<StandingOrder>>::family<bool>(fetchStandingOrders);

}  // namespace hub::engagement
