#pragma once
// A read cache of the device: a copy of server data written only by the sync
// (the price board, the daily logs), declared by its feature beside its
// repository and handed over with the entities (offline_entities.h). The
// declaration gives its table, as the schema creates it, and the refresh a
// full pass runs after the entities' pulls.

#include <functional>
#include <string>
#include <vector>

#include "core/offline/offline_entity.h"
#include "engine/async/task.h"

namespace hub::offline {

struct SyncPass;

struct OfflineReadCache {
  std::string table;
  std::vector<OfflineColumn> columns;  // in table order
  std::vector<OfflineIndex> indexes = {};
  // Upgrade steps that create the table in an older file; none: version 1 had it.
  std::vector<int> createdInSteps = {};
  // Its rows belong to the signed-in account (owner_user_id, local_owner.h).
  bool ownerScoped = false;
  // Fetches and stores the copy; a failure is its own to log, the pass goes
  // on. None: an entity's pull fills it (the daily logs, by their outbox's).
  std::function<engine::Task<void>(SyncPass&)> refresh = {};
};

}  // namespace hub::offline
