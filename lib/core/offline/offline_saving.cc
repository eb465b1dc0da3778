/*
 * Chooses between a server write and a device write by asking the connectivity once, before either
 * starts. save() awaits online(), runs exactly one of its two callbacks to its end and reports
 * which it was.
 */
#include "core/offline/offline_saving.h"

#include "core/offline/connectivity_providers.h"
#include "core/offline/sync_providers.h"

namespace hub::offline {

OfflineSaving OfflineSaving::of(platform::Ref ref) {
  return OfflineSaving(ref.watch(connectivityServiceProvider), ref.watch(syncServiceProvider));
}

engine::Task<bool> OfflineSaving::online() const {
  // Without a connectivity service a save counts as offline and goes to the device.
  if (!connectivity_) co_return false;
  auto connectivity = connectivity_;
  auto asking = connectivity->isOnline();
  co_return co_await asking;
}

engine::Task<SavedWhere> OfflineSaving::save(std::function<engine::Task<void>()> onServer,
                                             std::function<engine::Task<void>()> onDevice) const {
  // Copied: the service may go while a write runs.
  auto sync = sync_;
  auto asking = online();
  if (co_await asking) {
    auto writing = onServer();
    co_await writing;
    co_return SavedWhere::server;
  }
  auto writing = onDevice();
  co_await writing;
  // Comes after the awaited write, so the sync is asked for once the row is there; a write that
  // throws schedules nothing.
  if (sync) sync->scheduleSync();
  co_return SavedWhere::device;
}

void OfflineSaving::scheduleSync() const {
  if (sync_) sync_->scheduleSync();
}

}  // namespace hub::offline
