#include "features/farms/presentation/providers/farmer_reputation_provider.h"

#include "features/farms/data/farmer_reputation_service.h"

namespace hub::farms {

engine::Task<std::optional<FarmerReputation>> fetchFarmerReputation(platform::Ref ref) {
  auto service = ref.read(farmerReputationServiceProvider);
  auto asking = service->getReputation();
  const nlohmann::json answer = co_await asking;
  if (answer.is_null()) co_return std::nullopt;
  co_return FarmerReputation::fromJson(answer);
}

}  // namespace hub::farms
