#pragma once
// The registry of offline entities, in push order: a parent before its
// children, so a child created in the same pass finds its parent's server id.
// The application hands its list over at start (app/app_start_up.cc, the list
// in app/offline_entity_registry.cc, which knows every feature), before the
// store opens and the sync runs; the store opens no file before that, since
// a new file's tables come from the list. A test may add an entity of its own
// for its lifetime.

#include <string>
#include <vector>

#include "core/offline/offline_entity.h"
#include "core/offline/offline_read_cache.h"

namespace hub::offline {

// Makes `entities` the registry's list (a second call replaces it).
void installOfflineEntities(std::vector<const OfflineEntity*> entities);
bool offlineEntitiesInstalled();
// Tests: as before the first install.
void forgetOfflineEntitiesForTesting();
// The read caches every full pass refreshes after the entities, in order.
void installOfflineReadCaches(std::vector<const OfflineReadCache*> caches);
const std::vector<const OfflineReadCache*>& offlineReadCaches();

// The installed declarations and any added ones, in push order.
std::vector<const OfflineEntity*> offlineEntities();
// Null when no entity has that table.
const OfflineEntity* findOfflineEntity(const std::string& table);

// Adds `entity` to the registry while it lives (tests: an entity of their own).
class AddedOfflineEntity {
 public:
  explicit AddedOfflineEntity(const OfflineEntity& entity);
  ~AddedOfflineEntity();
  AddedOfflineEntity(const AddedOfflineEntity&) = delete;
  AddedOfflineEntity& operator=(const AddedOfflineEntity&) = delete;

 private:
  const OfflineEntity* entity_;
};

}  // namespace hub::offline
