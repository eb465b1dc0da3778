#pragma once
// One farmer's storefront, with the credit summary added when it could be
// read (its failure only leaves the badge out): fetched when the page first
// watches it, dropped when it closes, fetched again on invalidate.

#include <cstdint>

#include "features/engagement/data/storefront.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<Storefront> fetchStorefront(platform::Ref ref, std::int64_t farmerId);

inline const auto storefrontProvider =
    platform::FutureProvider<Storefront>::family<std::int64_t>(fetchStorefront, true);

}  // namespace hub::engagement
