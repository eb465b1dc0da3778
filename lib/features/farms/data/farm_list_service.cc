#include "features/farms/data/farm_list_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "features/farms/data/farm_list_merge.h"
#include "features/farms/data/farm_local_repository.h"
#include "platform/json/json_values.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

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

engine::Task<nlohmann::json> FarmListService::listAnswer() {
  auto api = api_;
  auto request = api->get("/farmers/farms");
  ApiResponse answer = co_await request;
  co_return std::move(answer.data);
}

engine::Task<std::vector<nlohmann::json>> FarmListService::everyServerFarm(int maxPages) {
  auto reading = analytics::fetchAllPagedFarmItems(api_, "/farmers/farms", {}, maxPages);
  co_return co_await reading;
}

engine::Task<std::vector<nlohmann::json>> FarmListService::serverFarms() {
  auto asking = listAnswer();
  const nlohmann::json body = co_await asking;
  const nlohmann::json* items = body.is_object() ? platform::member(body, "items") : nullptr;
  if (items && !items->is_null() && !items->is_array()) throw std::runtime_error("Unexpected farm list answer");
  std::vector<nlohmann::json> farms;
  if (items && items->is_array())
    for (const nlohmann::json& item : *items) {
      if (!item.is_object()) throw std::runtime_error("Unexpected farm in the farm list");
      farms.push_back(item);
    }
  co_return farms;
}

engine::Task<std::vector<nlohmann::json>> FarmListService::serverFarmsInOrder() {
  auto asking = listAnswer();
  const nlohmann::json answer = co_await asking;
  co_return farms::serverFarmsInOrder(answer);
}

engine::Task<std::vector<FarmListEntry>> FarmListService::localFarmEntries() {
  std::vector<FarmListEntry> entries;
  try {
    offline::FarmLocalRepository repo;
    auto reading = repo.getAllLocal();
    const auto farms = co_await reading;
    entries.reserve(farms.size());
    for (const auto& farm : farms) entries.push_back(FarmListEntry::fromLocal(farm));
  } catch (...) {
    entries.clear();
  }
  co_return entries;
}

engine::Task<std::vector<FarmListEntry>> FarmListService::serverFarmEntries() {
  auto asking = serverFarmsInOrder();
  std::vector<FarmListEntry> entries;
  for (const auto& farm : co_await asking) entries.push_back(FarmListEntry::fromJson(farm));
  co_return entries;
}

engine::Task<std::vector<FarmChoice>> FarmListService::openableServerFarms() {
  auto asking = serverFarms();
  std::vector<FarmChoice> choices;
  for (const auto& farm : co_await asking)
    if (const nlohmann::json* id = platform::member(farm, "id"); id && id->is_number_integer()) {
      const nlohmann::json* name = platform::member(farm, "name");
      choices.push_back({.id = id->get<std::int64_t>(),
                         .label = name && !name->is_null() ? platform::textAsReceived(*name) : "Farm"});
    }
  co_return choices;
}

std::shared_ptr<FarmListService> createFarmListService(platform::Ref ref) {
  return std::make_shared<FarmListService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farms
