#include "core/offline/sync_providers.h"

#include "core/network/api_client_provider.h"
#include "core/offline/local_database.h"
#include "shared/providers/auth_provider.h"

namespace hub::offline {

std::shared_ptr<SyncService> createSyncService(platform::Ref ref) {
  platform::ProviderContainer* container = &ref.container();
  SyncServiceOptions options;
  options.client = ref.watch(apiClientProvider);
  options.isSignedIn = [container] { return container->read(authProvider).isAuthenticated; };
  options.database = [] { return LocalDatabase::databaseIfReady(); };
  auto service = std::make_shared<SyncService>(std::move(options));
  service->initialize();
  ref.onDispose([service] { service->dispose(); });
  return service;
}

platform::Stream<SyncState> watchSyncState(platform::Ref ref) { return ref.watch(syncServiceProvider)->stateStream(); }

}  // namespace hub::offline
