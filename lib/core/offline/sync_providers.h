#pragma once
// syncServiceProvider: the one SyncService, rebuilt (old one disposed, new
// one starting a full pass) whenever the ApiClient is rebuilt.
// syncStateProvider: its state changes; no value until the first change
// after it subscribed (readers take that, and an error, as idle).
// syncProgressProvider: how far the running pass is (no value, or a default
// one, while none runs).

#include <memory>

#include "core/offline/sync_service.h"
#include "platform/state/provider.h"
#include "platform/state/stream_provider.h"

namespace hub::offline {

std::shared_ptr<SyncService> createSyncService(platform::Ref ref);
platform::Stream<SyncState> watchSyncState(platform::Ref ref);
platform::Stream<SyncProgress> watchSyncProgress(platform::Ref ref);

inline const auto syncServiceProvider =
    platform::Provider<std::shared_ptr<SyncService>>(createSyncService, "syncServiceProvider");
inline const auto syncStateProvider = platform::StreamProvider<SyncState>(watchSyncState, "syncStateProvider");
inline const auto syncProgressProvider =
    platform::StreamProvider<SyncProgress>(watchSyncProgress, "syncProgressProvider");

}  // namespace hub::offline
