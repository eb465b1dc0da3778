#include "features/farms/data/farm_list_service.h"

#include "core/network/api_client_provider.h"
#include "core/offline/farm_local_repository.h"
#include "features/farms/data/farm_list_merge.h"

namespace hub::farms {

engine::Task<std::vector<nlohmann::json>> FarmListService::localFarms() {
  std::vector<nlohmann::json> maps;
  try {
    offline::FarmLocalRepository repo;
    auto reading = repo.getAllLocal();
    for (const auto& farm : co_await reading) maps.push_back(farm.toApiMap());
  } catch (...) {
    maps.clear();
  }
  co_return maps;
}

engine::Task<std::vector<nlohmann::json>> FarmListService::mergedFarms() {
  auto api = api_;
  auto request = api->get("/farmers/farms");
  ApiResponse answer = co_await request;
  auto server = serverFarmsInOrder(answer.data);
  auto reading = localFarms();
  auto local = co_await reading;
  co_return mergeFarmLists(local, server);
}

std::shared_ptr<FarmListService> createFarmListService(platform::Ref ref) {
  return std::make_shared<FarmListService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farms
