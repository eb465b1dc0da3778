#pragma once
// The on-device tools' catch-up of the farms: makes sure the account's farms
// are in the local store before the tools read them.

#include "core/offline/sync_pass.h"
#include "core/offline/sync_service.h"
#include "engine/async/task.h"

namespace hub::farms {

// The signed-in account's farms that have a server id and are not deleted
// (0 without a database).
engine::Task<int> countSyncedFarms(offline::SyncPass& pass);
// The farms pull; when it leaves no synced farm, the first page of the farm
// list read and merged directly, whose failures escape. Answers
// countSyncedFarms.
engine::Task<int> pullFarmsUntilCached(offline::SyncPass& pass);
// pullFarmsUntilCached beside the passes. Fails with SyncStateError "Local
// storage is not available on this platform." (no database), "Sign in again
// to sync your farms for AI Tools." (no client or session) or "offline"; a
// failed direct request of the farm list fails it too.
engine::Task<int> ensureFarmsCachedFromServer(offline::SyncService& sync);

}  // namespace hub::farms
