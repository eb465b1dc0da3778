#pragma once
// UserProfileService: the "/users" endpoints of the profile screens and the
// profile photo's upload. It hands back the decoded answers and catches
// nothing; screens decide what a failure shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/profile/data/editable_profile.h"
#include "features/profile/data/public_profile.h"
#include "platform/state/provider.h"

namespace hub::profile {

class UserProfileService {
 public:
  explicit UserProfileService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/users/me": the signed-in user's record; an answer that is not an
  // object raises.
  engine::Task<EditableProfile> getMe();
  // PUT "/users/me" with the edited fields (EditableProfile::toBody).
  engine::Task<void> updateMe(EditableProfile profile);
  // The picked photo, checked to be an image and uploaded: the answer's
  // "url", or nothing when it gave none.
  engine::Task<std::optional<std::string>> uploadProfileImage(std::string path);
  // GET "/users/<id>/profile": the public record (an empty answer is an empty
  // record); an answer that is not an object raises.
  engine::Task<PublicProfile> getPublicProfile(std::int64_t userId);
  // POST "/users/me/request-deletion".
  engine::Task<void> requestDeletion();

  static std::string publicProfilePath(std::int64_t userId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<UserProfileService> createUserProfileService(platform::Ref ref);

inline const auto userProfileServiceProvider =
    platform::Provider<std::shared_ptr<UserProfileService>>(createUserProfileService, "userProfileServiceProvider");

}  // namespace hub::profile
