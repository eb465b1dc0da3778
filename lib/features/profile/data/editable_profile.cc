/*
 * Converts the profile between the back end's JSON and the plain texts of the form. A missing
 * phone number, for example, is read as empty text and goes back as null.
 */
#include "features/profile/data/editable_profile.h"

#include "platform/json/json_values.h"

namespace hub::profile {

using nlohmann::json;

EditableProfile EditableProfile::fromJson(const json& answer) {
  auto text = [&](const char* key) { return platform::stringAt(answer, key).value_or(""); };
  return {.fullName = text("full_name"),
          .email = text("email"),
          .phoneNumber = text("phone_number"),
          .bio = text("bio"),
          .profileImageUrl = platform::stringAt(answer, "profile_image_url")};
}

json EditableProfile::toBody() const {
  // The name does not pass through this, so an empty one is sent as an empty string.
  auto orNull = [](const std::string& text) { return text.empty() ? json(nullptr) : json(text); };
  json body = {
      {"full_name", fullName}, {"email", orNull(email)}, {"phone_number", orNull(phoneNumber)}, {"bio", orNull(bio)}};
  if (profileImageUrl) body["profile_image_url"] = *profileImageUrl;
  return body;
}

}  // namespace hub::profile
