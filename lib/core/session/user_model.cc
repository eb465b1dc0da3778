/*
 * Converts a user from JSON and back. Both directions must use the same keys: one renamed on a
 * single side would be lost, or make reading fail, when a stored user is loaded again.
 */
#include "core/session/user_model.h"

#include "platform/json/json_fields.h"

namespace hub {

using platform::flagOr;
using platform::optionalText;
using platform::orNull;

UserModel UserModel::fromJson(const nlohmann::json& j) {
  platform::requireObject(j, "user");
  UserModel u;
  u.id = platform::requiredInt(j, "id");
  u.fullName = platform::requiredText(j, "full_name");
  u.role = platform::requiredText(j, "role");
  u.email = optionalText(j, "email");
  u.phoneNumber = optionalText(j, "phone_number");
  u.isVerified = flagOr(j, "is_verified", false);
  u.isCertifiedVet = flagOr(j, "is_certified_vet", false);
  u.vetContributionOptIn = flagOr(j, "vet_contribution_opt_in", false);
  // The other flags fall back to false; this one falls back to true, so JSON without the key does
  // not mark the user inactive.
  u.isActive = flagOr(j, "is_active", true);
  u.profileImageUrl = optionalText(j, "profile_image_url");
  u.bio = optionalText(j, "bio");
  return u;
}

nlohmann::json UserModel::toJson() const {
  nlohmann::json j = nlohmann::json::object();
  j["id"] = id;
  j["full_name"] = fullName;
  // The key is written even without an email, so the object has the same keys for every user.
  j["email"] = orNull(email);
  j["phone_number"] = orNull(phoneNumber);
  j["role"] = role;
  j["is_verified"] = isVerified;
  j["is_certified_vet"] = isCertifiedVet;
  j["vet_contribution_opt_in"] = vetContributionOptIn;
  j["is_active"] = isActive;
  j["profile_image_url"] = orNull(profileImageUrl);
  j["bio"] = orNull(bio);
  return j;
}

}  // namespace hub
