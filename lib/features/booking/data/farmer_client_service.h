#pragma once
// FarmerClientService: the farmer's booking clients ("/farmers/clients").
// So far only the first page that the CRM merge offers; the bookings pages
// add the rest of the endpoints here.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::booking {

class FarmerClientService {
 public:
  explicit FarmerClientService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The first 100 clients in the server's order: the answer's "items" (none
  // when absent or null). Any other entry than a record throws.
  engine::Task<std::vector<nlohmann::json>> listClients();

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmerClientService> createFarmerClientService(platform::Ref ref);

inline const auto farmerClientServiceProvider =
    platform::Provider<std::shared_ptr<FarmerClientService>>(createFarmerClientService, "farmerClientServiceProvider");

}  // namespace hub::booking
