#include "features/farms/presentation/providers/farm_overview_provider.h"

#include "features/farms/data/farm_overview_service.h"

namespace hub::farms {

engine::Task<FarmOverviewView> fetchFarmOverview(platform::Ref ref) {
  auto service = ref.read(farmOverviewServiceProvider);
  auto fetching = service->getOverview();
  const nlohmann::json answer = co_await fetching;
  co_return FarmOverviewView::fromAnswer(answer);
}

engine::Task<void> refreshFarmOverview(platform::ProviderContainer* container) {
  container->invalidate(farmOverviewProvider);
  try {
    auto waiting = platform::awaitValue(container, farmOverviewProvider);
    co_await waiting;
  } catch (...) {
  }
}

}  // namespace hub::farms
