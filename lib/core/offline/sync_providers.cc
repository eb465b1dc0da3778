#include "core/offline/sync_providers.h"

#include "core/network/api_client_provider.h"
#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/session/auth_provider.h"
#include "core/session/session_hooks.h"
#include "engine/async/task.h"

namespace hub::offline {

namespace {

// The local rows belong to whoever is signed in: another account on the same
// machine never sees, nor uploads with its own token, the previous one's rows.
const SessionHookRegistration localOwnerHook{{
    .name = "localOwner",
    .signedOut = [](platform::ProviderContainer&) { LocalOwner::signOut(); },
    .signedIn =
        [](platform::ProviderContainer& c) {
          const auto& auth = c.read(authProvider);
          // The owner changes at once; adopting owner-less rows finishes on
          // the database worker before any later query of theirs.
          if (auth.isAuthenticated && auth.user) engine::detach(LocalOwner::signIn(auth.user->id));
        },
}};

}  // namespace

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

platform::Stream<SyncProgress> watchSyncProgress(platform::Ref ref) {
  return ref.watch(syncServiceProvider)->progressStream();
}

}  // namespace hub::offline
