#pragma once
// OfflineSaving: the one place an offline-aware save decides where it
// writes. A service that saves offline gets one from its provider
// (OfflineSaving::of) and makes each save one call:
//
//   auto saving = saving_.save([&]() -> Task<void> { /* POST */ },
//                              [&]() -> Task<void> { /* the local row */ });
//   SavedWhere where = co_await saving;  // the page says "saved" or "saved on this device"
//
// Online, the server's write runs; offline, the device's, and then a sync is
// scheduled to send it. Pages never ask the connectivity to choose a write.

#include <functional>
#include <memory>

#include "engine/async/task.h"
#include "platform/state/provider_container.h"

namespace hub::offline {

class ConnectivityService;
class SyncService;

// Where an offline-aware save put its record.
enum class SavedWhere { server, device };

class OfflineSaving {
 public:
  OfflineSaving(std::shared_ptr<ConnectivityService> connectivity, std::shared_ptr<SyncService> sync)
      : connectivity_(std::move(connectivity)), sync_(std::move(sync)) {}
  // The connectivity and the sync `ref` watches.
  static OfflineSaving of(platform::Ref ref);

  // Whether a save now goes to the server (for the reads that follow the
  // same choice, such as a list that shows the device's rows offline).
  engine::Task<bool> online() const;
  // `onServer` when online, else `onDevice` and a sync scheduled. Fails with
  // the connectivity check's or the chosen write's error (a failed server
  // write is not retried on the device: the caller decides what it shows).
  engine::Task<SavedWhere> save(std::function<engine::Task<void>()> onServer,
                                std::function<engine::Task<void>()> onDevice) const;
  // After a write on the device that did not go through save().
  void scheduleSync() const;

 private:
  std::shared_ptr<ConnectivityService> connectivity_;
  std::shared_ptr<SyncService> sync_;
};

}  // namespace hub::offline
