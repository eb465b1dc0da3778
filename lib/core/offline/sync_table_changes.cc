/*
 * Gives a list source the sync service's stream of changed tables, or a default-constructed stream
 * without a service.
 */
#include "core/offline/sync_table_changes.h"

#include "core/offline/sync_providers.h"

namespace hub::offline {

platform::Stream<std::set<std::string>> syncTableChanges(platform::Ref ref) {
  auto service = ref.watch(syncServiceProvider);
  if (!service) return {};
  return service->changedTablesStream();
}

}  // namespace hub::offline
