#pragma once
// The signed-in user's own profile as the edit form reads and sends it
// ("/users/me").

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::profile {

struct EditableProfile {
  // Empty when the answer holds no such text.
  std::string fullName, email, phoneNumber, bio;
  std::optional<std::string> profileImageUrl;

  static EditableProfile fromJson(const nlohmann::json& answer);
  // The PUT's body: the name as typed, an empty e-mail, phone or bio as null
  // (it clears the field), the photo's address only when there is one.
  nlohmann::json toBody() const;
};

}  // namespace hub::profile
