#pragma once
// The user's saved farmers and products: fetched when a page first watches them, dropped when none does
// (the next visit fetches again), fetched again on invalidate while the list
// on screen stays.

#include <vector>

#include "features/engagement/data/favorite.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<std::vector<Favorite>> fetchFavoritesList(platform::Ref ref);

inline const auto favoritesListProvider =
    platform::FutureProvider<std::vector<Favorite>>::autoDispose(fetchFavoritesList, "favoritesListProvider");

}  // namespace hub::engagement
