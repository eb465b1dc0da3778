/*
 * Wraps the HTTP client for the profile screens: each method is a coroutine that awaits one
 * request, and the reads turn the JSON answer into a typed record. Errors pass through to the
 * awaiting caller. Each coroutine first copies the shared client pointer into a local, so the
 * client outlives the wait even if the service object is released meanwhile.
 */
#include "features/profile/data/user_profile_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/image_upload.h"
#include "core/utils/upload_file_check.h"
#include "platform/json/json_values.h"

namespace hub::profile {

std::string UserProfileService::publicProfilePath(std::int64_t userId) {
  return "/users/" + std::to_string(userId) + "/profile";
}

engine::Task<EditableProfile> UserProfileService::getMe() {
  auto api = api_;
  auto request = api->get("/users/me");
  ApiResponse response = co_await request;
  // Null counts as unexpected here, unlike in getPublicProfile: an edit form must not open on a
  // blank record.
  if (!response.data.is_object()) throw std::runtime_error("Unexpected profile answer");
  co_return EditableProfile::fromJson(response.data);
}

engine::Task<void> UserProfileService::updateMe(EditableProfile profile) {
  auto api = api_;
  auto putting = api->put("/users/me", profile.toBody());
  co_await putting;
}

engine::Task<std::optional<std::string>> UserProfileService::uploadProfileImage(std::string path) {
  auto api = api_;
  // The check comes first, so a file it rejects by throwing is never sent.
  auto checking = checkUploadFile(path, UploadKinds::imagesOnly);
  co_await checking;
  auto uploading = api->uploadXFile(kImageUploadPath, path);
  ApiResponse response = co_await uploading;
  co_return platform::stringAt(response.data, "url");
}

engine::Task<PublicProfile> UserProfileService::getPublicProfile(std::int64_t userId) {
  auto api = api_;
  auto request = api->get(publicProfilePath(userId));
  ApiResponse response = co_await request;
  // A null answer is decoded as an empty object, so the defaults apply: the name reads "Unknown".
  if (response.data.is_null()) co_return PublicProfile::fromJson(nlohmann::json::object());
  if (!response.data.is_object()) throw std::runtime_error("Unexpected profile answer");
  co_return PublicProfile::fromJson(response.data);
}

engine::Task<void> UserProfileService::requestDeletion() {
  auto api = api_;
  auto posting = api->post("/users/me/request-deletion");
  co_await posting;
}

std::shared_ptr<UserProfileService> createUserProfileService(platform::Ref ref) {
  return std::make_shared<UserProfileService>(ref.watch(apiClientProvider));
}

}  // namespace hub::profile
