#pragma once
// How children learn their parent's server id (a collaboration's records). A
// child names its parent by local id until the parent is uploaded; its sweep
// sends only once the parent has a server id, and the child keeps that id in
// its own column (its `parent` declaration), so a child that never got it
// would depend on a lookup for ever.

#include <nlohmann/json.hpp>

#include "core/offline/offline_entity.h"
#include "core/offline/sync_pass.h"
#include "engine/async/task.h"
#include "platform/sqlite/sql_executor.h"

namespace hub::offline {

// Inside the transaction that records the parent's create: every child row
// of `localId` (in the tables `parent` declares as its children) without the
// parent's server id gets `serverId`.
void handServerIdToChildren(platform::sqlite::SqlExecutor& ex, const OfflineEntity& parent,
                            const nlohmann::json& localId, const nlohmann::json& serverId);

// Before a child's sweep: the signed-in account's rows whose parent has a
// server id they lack (a file written before the two writes were one) take
// it from the parent. Nothing for an entity no parent hands its id to.
engine::Task<void> linkStrandedChildren(SyncPass& pass, const OfflineEntity& child);

}  // namespace hub::offline
