#pragma once
// EggPriceDefaultsService: the default egg prices a new egg record starts
// with, read from the farm's profile ("/farmers/farms/<farm>/profile").
// It catches nothing: the form starts with empty prices when it fails.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::farm_records {

class EggPriceDefaultsService {
 public:
  explicit EggPriceDefaultsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The four prices (S, M, L, XL) as input texts: "" where the profile has
  // none, all four "" when the answer is not an object.
  engine::Task<std::vector<std::string>> load(std::int64_t farmId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<EggPriceDefaultsService> createEggPriceDefaultsService(platform::Ref ref);

inline const auto eggPriceDefaultsServiceProvider = platform::Provider<std::shared_ptr<EggPriceDefaultsService>>(
    createEggPriceDefaultsService, "eggPriceDefaultsServiceProvider");

}  // namespace hub::farm_records
