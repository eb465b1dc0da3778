#include "features/vet/data/vet_service.h"

#include "core/network/api_client_provider.h"

namespace hub::vet {

engine::Task<bool> VetService::setContributionOptIn(bool value) {
  auto request = api_->patch("/vet/me/preferences", nlohmann::json{{"vet_contribution_opt_in", value}});
  ApiResponse response = co_await request;
  co_return response.statusCode == 200;
}

std::shared_ptr<VetService> createVetService(platform::Ref ref) {
  return std::make_shared<VetService>(ref.watch(apiClientProvider));
}

}  // namespace hub::vet
