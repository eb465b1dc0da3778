/*
 * Picks tables from the declared entities in declaration order, so parents must already stand
 * before their children there.
 */
#include "core/offline/synced_tables.h"

#include "core/offline/offline_entities.h"

namespace hub::offline {

std::vector<std::string> syncedEntityTables() {
  std::vector<std::string> tables;
  for (const OfflineEntity* entity : offlineEntities())
    if (!entity->push.custom && entity->push.marksSyncing != MarksSyncing::never) tables.push_back(entity->table);
  return tables;
}

}  // namespace hub::offline
