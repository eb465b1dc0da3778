#pragma once
// FarmService: one farm of the signed-in farmer on the back end (its
// creation, its record, its production profile) and the farm logo's upload.
// Paths come from farm_paths with integer ids. It checks the answers' shape
// and catches nothing of the requests; the pages decide what a failure shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/offline/offline_saving.h"
#include "features/farms/data/farm_form_values.h"
#include "features/farms/data/farm_profile.h"
#include "features/farms/data/farm_profile_values.h"
#include "platform/state/provider.h"

namespace hub::farms {

// Where a new farm went: to the server, or (without a network) into the
// local store for the sync to push.
enum class NewFarmSaved { onServer, onDevice };

class FarmService {
 public:
  FarmService(std::shared_ptr<ApiClient> api, offline::OfflineSaving saving)
      : api_(std::move(api)), saving_(std::move(saving)) {}

  // Online: POST "/farmers/farms" with createFarmBody. Offline: a local row
  // with the uploaded logo's address, or else a kept copy of the picked file
  // (a copy that cannot be made leaves the farm without a logo), and a sync
  // scheduled to push it. Fails with the connectivity check's, the request's
  // or the local store's error.
  engine::Task<NewFarmSaved> saveNewFarm(FarmFormText text, FarmNumbers numbers, std::optional<std::string> logoUrl,
                                         std::optional<std::string> pendingLogoFile);
  // GET "/farmers/farms/<farm>": the farm object; any other answer raises.
  engine::Task<nlohmann::json> getFarm(std::int64_t farmId);
  // PUT "/farmers/farms/<farm>" with `body` (editFarmBody).
  engine::Task<void> updateFarm(std::int64_t farmId, nlohmann::json body);
  // GET "/farmers/farms/<farm>/profile": the profile object, or none for a
  // null answer; another answer raises. A farm without a profile is answered
  // 404, which raises as the request's error like any other failure.
  engine::Task<std::optional<FarmProfile>> getProfile(std::int64_t farmId);
  // POST (`exists` false) or PUT the form's body (farmProfileBody).
  engine::Task<void> saveProfile(std::int64_t farmId, FarmProfileForm form, bool exists);
  // The shared image upload of a picked logo: the address the server gave it.
  engine::Task<std::string> uploadLogo(std::string path);

 private:
  std::shared_ptr<ApiClient> api_;
  offline::OfflineSaving saving_;
};

std::shared_ptr<FarmService> createFarmService(platform::Ref ref);

inline const auto farmServiceProvider =
    platform::Provider<std::shared_ptr<FarmService>>(createFarmService, "farmServiceProvider");

}  // namespace hub::farms
