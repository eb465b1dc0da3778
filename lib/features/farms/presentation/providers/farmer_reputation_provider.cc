/*
 * Asks the reputation service once per call and passes its answer on, an empty one included;
 * errors travel to the provider.
 */
#include "features/farms/presentation/providers/farmer_reputation_provider.h"

#include "features/farms/data/farmer_reputation_service.h"

namespace hub::farms {

engine::Task<std::optional<FarmerReputation>> fetchFarmerReputation(platform::Ref ref) {
  auto service = ref.read(farmerReputationServiceProvider);
  auto asking = service->getReputation();
  co_return co_await asking;
}

}  // namespace hub::farms
