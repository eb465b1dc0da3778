#include "core/offline/connectivity_providers.h"

namespace hub::offline {

std::shared_ptr<ConnectivityService> createConnectivityService(platform::Ref ref) {
  auto service = std::make_shared<ConnectivityService>();
  ref.onDispose([service] { service->dispose(); });
  return service;
}

platform::Stream<ConnectivityStatus> watchConnectivityStatus(platform::Ref ref) {
  auto service = ref.watch(connectivityServiceProvider);
  auto stream = service->statusStream();
  // The stream was read first, so the first answer is published too.
  auto started = service->initialize();
  (void)started;
  return stream;
}

}  // namespace hub::offline
