/*
 * Fetches a farm's profile and passes it to defaultEggPriceTexts for the price texts.
 */
#include "features/farm_records/data/egg_price_defaults_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "features/farm_records/data/egg_production_values.h"

namespace hub::farm_records {

engine::Task<std::vector<std::string>> EggPriceDefaultsService::load(std::int64_t farmId) {
  // This copy of the shared pointer keeps the client alive during the await, even if the service
  // is released meanwhile.
  auto api = api_;
  auto asking = api->get(farm_paths::child(farmId, "profile"));
  ApiResponse profile = co_await asking;
  if (!profile.data.is_object()) co_return std::vector<std::string>(4);
  co_return defaultEggPriceTexts(profile.data);
}

std::shared_ptr<EggPriceDefaultsService> createEggPriceDefaultsService(platform::Ref ref) {
  return std::make_shared<EggPriceDefaultsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farm_records
