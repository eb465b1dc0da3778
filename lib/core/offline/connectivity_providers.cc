#include "core/offline/connectivity_providers.h"

#include "engine/async/clock.h"

namespace hub::offline {

std::shared_ptr<ConnectivityService> createConnectivityService(platform::Ref ref) {
  auto service = std::make_shared<ConnectivityService>();
  ref.onDispose([service] { service->dispose(); });
  return service;
}

platform::Stream<ConnectivityStatus> watchConnectivityStatus(platform::Ref ref) {
  auto service = ref.watch(connectivityServiceProvider);
  auto stream = service->statusStream();
  // Started on the next turn, once the provider listens: a checker that
  // answers at once would otherwise publish the first status to nobody.
  auto start = std::make_shared<engine::Timer>(
      engine::Clock::current().timer(engine::Millis(0), [service] { engine::detach(service->initialize()); }));
  ref.onDispose([start] { start->cancel(); });
  return stream;
}

}  // namespace hub::offline
