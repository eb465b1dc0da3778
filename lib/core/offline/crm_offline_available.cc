/*
 * Negates one connectivity query, so a bluetooth-only link counts as offline; a failed query
 * throws instead.
 */
#include "core/offline/crm_offline_available.h"

#include "core/offline/connectivity_service.h"

namespace hub::offline {

engine::Task<bool> crmOfflineAvailable() {
  ConnectivityService connectivity;
  auto asking = connectivity.isOnline();
  const bool online = co_await asking;
  co_return !online;
}

}  // namespace hub::offline
