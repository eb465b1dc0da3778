#include "features/booking/data/farmer_client_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"

namespace hub::booking {

using nlohmann::json;

engine::Task<std::vector<json>> FarmerClientService::listClients() {
  QueryParameters query{{"page", "1"}, {"page_size", "100"}};
  auto api = api_;
  const auto response = co_await api->get("/farmers/clients", std::move(query));
  if (!response.data.is_object()) throw std::runtime_error("The answer is not a record");
  const auto items = response.data.find("items");
  if (items == response.data.end() || items->is_null()) co_return std::vector<json>{};
  if (!items->is_array()) throw std::runtime_error("The clients are not a list");
  for (const auto& item : *items)
    if (!item.is_object()) throw std::runtime_error("The answer holds a client that is not a record");
  co_return items->get<std::vector<json>>();
}

std::shared_ptr<FarmerClientService> createFarmerClientService(platform::Ref ref) {
  return std::make_shared<FarmerClientService>(ref.watch(apiClientProvider));
}

}  // namespace hub::booking
