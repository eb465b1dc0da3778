/*
 * Keeps one process-wide registry of entity declarations and read caches as plain pointers, so a
 * declaration must outlive its entry. Two lists feed it: the installed one, replaced whole, and
 * the added one, which follows the lifetime of AddedOfflineEntity objects. offlineEntities() joins
 * them afresh on each call, installed first, and findOfflineEntity() walks that copy, so an
 * installed entity wins over an added one with the same table.
 */
#include "core/offline/offline_entities.h"

#include <algorithm>

namespace hub::offline {

namespace {
std::vector<const OfflineEntity*>& addedEntities() {
  static std::vector<const OfflineEntity*> added;
  return added;
}

struct Installed {
  bool done = false;
  std::vector<const OfflineEntity*> entities;
  std::vector<const OfflineReadCache*> caches;
};

Installed& installed() {
  static Installed list;
  return list;
}
}  // namespace

void installOfflineEntities(std::vector<const OfflineEntity*> entities) {
  installed().entities = std::move(entities);
  installed().done = true;
}

bool offlineEntitiesInstalled() { return installed().done; }

// Resets the installed entities, the caches and the flag together; entities added by a living
// AddedOfflineEntity stay.
void forgetOfflineEntitiesForTesting() { installed() = Installed{}; }

void installOfflineReadCaches(std::vector<const OfflineReadCache*> caches) { installed().caches = std::move(caches); }

const std::vector<const OfflineReadCache*>& offlineReadCaches() { return installed().caches; }

std::vector<const OfflineEntity*> offlineEntities() {
  std::vector<const OfflineEntity*> all = installed().entities;
  const auto& added = addedEntities();
  all.insert(all.end(), added.begin(), added.end());
  return all;
}

const OfflineEntity* findOfflineEntity(const std::string& table) {
  for (const OfflineEntity* entity : offlineEntities())
    if (entity->table == table) return entity;
  return nullptr;
}

AddedOfflineEntity::AddedOfflineEntity(const OfflineEntity& entity) : entity_(&entity) {
  addedEntities().push_back(entity_);
}

AddedOfflineEntity::~AddedOfflineEntity() {
  auto& added = addedEntities();
  added.erase(std::remove(added.begin(), added.end(), entity_), added.end());
}

}  // namespace hub::offline
