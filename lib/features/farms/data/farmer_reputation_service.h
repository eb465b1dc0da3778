#pragma once
// FarmerReputationService: GET "/farmers/reputation", the farmer's
// reputation as the back end computes it. It catches nothing.

#include <memory>

#include <optional>

#include "core/network/api_client.h"
#include "features/farms/data/farmer_reputation.h"
#include "platform/state/provider.h"

namespace hub::farms {

class FarmerReputationService {
 public:
  explicit FarmerReputationService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The farmer's reputation; none when the server has none yet (a null answer).
  engine::Task<std::optional<FarmerReputation>> getReputation();

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmerReputationService> createFarmerReputationService(platform::Ref ref);

inline const auto farmerReputationServiceProvider = platform::Provider<std::shared_ptr<FarmerReputationService>>(
    createFarmerReputationService, "farmerReputationServiceProvider");

}  // namespace hub::farms
