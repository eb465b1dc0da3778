// The push: every local change, entity by entity in the registry's order
// (offline_entities.h), one request at a time. Parents go before their
// children, so a child created in the same pass finds its parent's server id.

#include "core/offline/entity_push.h"
#include "core/offline/offline_entities.h"
#include "core/offline/sync_steps.h"
#include "core/offline/synced_tables.h"

namespace hub::offline {

engine::Task<void> pushLocalChanges(SyncPass& pass) {
  if (!pass.db || !pass.client) co_return;
  for (const auto& table : syncedEntityTables()) {
    const OfflineEntity* entity = findOfflineEntity(table);
    if (entity && entity->push.findCreate) continue;  // its push looks them up first
    auto recover = recoverInterruptedRows(pass, table);
    co_await recover;
  }
  for (const OfflineEntity* entity : offlineEntities()) {
    auto push = pushOfflineEntity(pass, *entity);
    co_await push;
  }
}

}  // namespace hub::offline
