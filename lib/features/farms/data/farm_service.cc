/*
 * Sends one farm's reads and writes to the back end and checks the shape of what comes back.
 * Creating a farm is the one operation with two routes: OfflineSaving is given a server step and a
 * device step and reports which of them stored the farm. The other calls go straight to the API
 * client, so without a connection they fail with the request's error.
 */
#include "features/farms/data/farm_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "core/network/image_upload.h"
#include "features/farms/data/farm_local_repository.h"
#include "features/farms/data/pending_farm_logo.h"

namespace hub::farms {

engine::Task<NewFarmSaved> FarmService::saveNewFarm(FarmFormText text, FarmNumbers numbers,
                                                    std::optional<std::string> logoUrl,
                                                    std::optional<std::string> pendingLogoFile) {
  // The coroutine holds its own reference to the client, which keeps it alive while the request is
  // suspended.
  auto api = api_;
  // Both steps capture the parameters by reference. That holds because the parameters live in this
  // coroutine's frame and the save is awaited before it returns; a step must not outlive this
  // call.
  auto onServer = [&]() -> engine::Task<void> {
    auto posting = api->post(farm_paths::farms(), createFarmBody(text, numbers, logoUrl));
    co_await posting;
  };
  auto onDevice = [&]() -> engine::Task<void> {
    // An uploaded logo goes with the row as it is; one that could not be
    // uploaded yet is kept as a copy and uploaded by the sync first.
    std::optional<std::string> logo = logoUrl;
    if (!logo && pendingLogoFile) {
      try {
        auto keeping = offline::keepPendingLogo(*pendingLogoFile);
        // A failed copy is swallowed and `logo` stays empty, so a lost image does not stop the
        // farm itself from being stored.
        logo = co_await keeping;
      } catch (...) {
      }
    }
    offline::FarmLocalRepository repo;
    // An empty description is stored as none, not as an empty text.
    auto creating =
        repo.createFarm(text.name, text.description.empty() ? std::nullopt : std::optional(text.description),
                        text.location, numbers.latitude, numbers.longitude, numbers.totalArea, logo);
    co_await creating;
  };
  auto saving = saving_.save(onServer, onDevice);
  const offline::SavedWhere where = co_await saving;
  co_return where == offline::SavedWhere::server ? NewFarmSaved::onServer : NewFarmSaved::onDevice;
}

engine::Task<nlohmann::json> FarmService::getFarm(std::int64_t farmId) {
  auto api = api_;
  auto request = api->get(farm_paths::farm(farmId));
  ApiResponse answer = co_await request;
  if (!answer.data.is_object()) throw std::runtime_error("Unexpected farm answer");
  co_return std::move(answer.data);
}

engine::Task<void> FarmService::updateFarm(std::int64_t farmId, nlohmann::json body) {
  auto api = api_;
  auto putting = api->put(farm_paths::farm(farmId), std::move(body));
  co_await putting;
}

engine::Task<std::optional<FarmProfile>> FarmService::getProfile(std::int64_t farmId) {
  auto api = api_;
  auto request = api->get(farm_paths::child(farmId, "profile"));
  ApiResponse answer = co_await request;
  // Null is tested before the shape check, because null is not an object either and would
  // otherwise raise instead of giving none.
  if (answer.data.is_null()) co_return std::nullopt;
  if (!answer.data.is_object()) throw std::runtime_error("Unexpected profile answer");
  co_return FarmProfile::fromJson(answer.data);
}

engine::Task<void> FarmService::saveProfile(std::int64_t farmId, FarmProfileForm form, bool exists) {
  // Built before the request is made, so an invalid count or price throws here and nothing is
  // sent.
  nlohmann::json body = farmProfileBody(form);
  auto api = api_;
  const std::string path = farm_paths::child(farmId, "profile");
  // The caller's `exists` alone picks PUT or POST; the server is not asked first whether a profile
  // is there.
  auto saving = exists ? api->put(path, std::move(body)) : api->post(path, std::move(body));
  co_await saving;
}

engine::Task<std::string> FarmService::uploadLogo(std::string path) {
  auto api = api_;
  auto uploading = uploadImage(api, std::move(path));
  co_return co_await uploading;
}

// Watches the client provider, so a replaced client leads to a new service built around it.
std::shared_ptr<FarmService> createFarmService(platform::Ref ref) {
  return std::make_shared<FarmService>(ref.watch(apiClientProvider), offline::OfflineSaving::of(ref));
}

}  // namespace hub::farms
