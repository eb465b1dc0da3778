#pragma once
// The veterinarian network's requests that account screens use.

#include <memory>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::vet {

class VetService {
 public:
  explicit VetService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}
  // PATCH "/vet/me/preferences" {"vet_contribution_opt_in": value}: true for
  // status 200; raises the client's failure.
  engine::Task<bool> setContributionOptIn(bool value);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<VetService> createVetService(platform::Ref ref);
inline const auto vetServiceProvider =
    platform::Provider<std::shared_ptr<VetService>>(createVetService, "vetServiceProvider");

}  // namespace hub::vet
