#pragma once
// The price board's read cache: every full pass replaces it with page 1 of
// the board (50 entries); a refresh that keeps failing leaves one sync log
// row until it succeeds again.

#include "core/offline/offline_read_cache.h"

namespace hub::market_intelligence {

const offline::OfflineReadCache& priceBoardReadCache();

}  // namespace hub::market_intelligence
