#pragma once
// The open group buys: fetched when a page first watches them, dropped when none does
// (the next visit fetches again), fetched again on invalidate while the list
// on screen stays.

#include <vector>

#include "features/engagement/data/group_buy.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<std::vector<GroupBuy>> fetchGroupBuys(platform::Ref ref);

inline const auto groupBuysProvider =
    platform::FutureProvider<std::vector<GroupBuy>>::autoDispose(fetchGroupBuys, "groupBuysProvider");

}  // namespace hub::engagement
