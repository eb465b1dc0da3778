#pragma once
// A read cache of the device: a copy of server data the sync refreshes after
// the entities' pulls in every full pass (the price board), declared by its
// feature beside its repository and handed over with the entities
// (offline_entities.h). Its table is the store's own (local_schema.cc).

#include <functional>
#include <string>

#include "engine/async/task.h"

namespace hub::offline {

struct SyncPass;

struct OfflineReadCache {
  std::string table;
  // Fetches and stores the copy; a failure is its own to log, the pass goes on.
  std::function<engine::Task<void>(SyncPass&)> refresh;
};

}  // namespace hub::offline
