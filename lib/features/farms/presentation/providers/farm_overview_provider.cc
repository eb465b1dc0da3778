/*
 * Fetches the overview through its service and offers a refresh that can be awaited, for callers
 * that must know when the reload has ended.
 */
#include "features/farms/presentation/providers/farm_overview_provider.h"

#include "features/farms/data/farm_overview_service.h"
#include "platform/state/reload_and_wait.h"

namespace hub::farms {

engine::Task<FarmOverviewView> fetchFarmOverview(platform::Ref ref) {
  // Read, not watched: a change of the service provider does not restart the fetch.
  auto service = ref.read(farmOverviewServiceProvider);
  auto fetching = service->getOverview();
  co_return co_await fetching;
}

engine::Task<void> refreshFarmOverview(platform::ProviderContainer* container) {
  auto reloading = platform::reloadAndWait(container, farmOverviewProvider);
  co_await reloading;
}

}  // namespace hub::farms
