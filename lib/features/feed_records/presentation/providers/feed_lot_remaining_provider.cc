/*
 * Reads the remaining kilograms from a lot's analytics, turning a failed read into none.
 */
#include "features/feed_records/presentation/providers/feed_lot_remaining_provider.h"

#include "features/feed_records/data/feed_lot_service.h"

namespace hub::feed_records {

engine::Task<std::optional<double>> fetchFeedLotRemaining(platform::Ref ref, FeedLotKey key) {
  auto service = ref.read(feedLotServiceProvider);
  try {
    auto loading = service->analytics(key.farmId, key.lotId);
    auto analytics = co_await loading;
    co_return analytics.remainingKg;
  } catch (const engine::Cancelled&) {
    // Must stay ahead of the catch-all, which would otherwise turn a cancelled fetch into an
    // ordinary empty result.
    throw;
  } catch (...) {
    co_return std::nullopt;  // the form only leaves the figure out
  }
}

}  // namespace hub::feed_records
