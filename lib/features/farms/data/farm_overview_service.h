#pragma once
// FarmOverviewService: the figures of all the farmer's farms in one answer
// (GET "/farmers/farms/overview"), computed by the back end.

#include <memory>

#include "core/network/api_client_provider.h"
#include "features/farms/data/farm_overview_view.h"
#include "platform/state/provider.h"

namespace hub::farms {

class FarmOverviewService {
 public:
  explicit FarmOverviewService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The answer read as the overview; any failure of the request, or an
  // answer that is not a JSON object, raises.
  engine::Task<FarmOverviewView> getOverview();

 private:
  std::shared_ptr<ApiClient> api_;
};

// Follows the current client, so a changed server address is used at once.
inline const auto farmOverviewServiceProvider = platform::Provider<std::shared_ptr<FarmOverviewService>>(
    [](platform::Ref ref) { return std::make_shared<FarmOverviewService>(ref.watch(apiClientProvider)); },
    "farmOverviewServiceProvider");

}  // namespace hub::farms
