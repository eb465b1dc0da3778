/*
 * Converts a user between JSON and UserModel. Reading is strict about id, full_name and role,
 * which throw when missing or of the wrong type, and lenient about the rest, which fall back to
 * absent or a default. Writing puts out every key, with null for absent text, and fromJson reads
 * that back as absent.
 */
#include "shared/models/user_model.h"

#include <stdexcept>

namespace hub {
namespace {

// A missing key, null or a non-text value such as 5 gives nullopt; an empty string stays a
// present, empty text.
std::optional<std::string> optionalText(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Accepts real booleans only: 1 or "true" gives the fallback.
bool flag(const nlohmann::json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

nlohmann::json orNull(const std::optional<std::string>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); }

}  // namespace

UserModel UserModel::fromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument("user is not an object");
  // The contains check must come first, since indexing a const object with a missing key is
  // undefined. Both "7" and 7.0 are refused.
  if (!j.contains("id") || !j["id"].is_number_integer()) throw std::invalid_argument("user id is not an integer");
  if (!j.contains("full_name") || !j["full_name"].is_string()) throw std::invalid_argument("user full_name is not text");
  if (!j.contains("role") || !j["role"].is_string()) throw std::invalid_argument("user role is not text");
  UserModel u;
  u.id = j["id"].get<std::int64_t>();
  u.fullName = j["full_name"].get<std::string>();
  u.email = optionalText(j, "email");
  u.phoneNumber = optionalText(j, "phone_number");
  u.role = j["role"].get<std::string>();
  u.isVerified = flag(j, "is_verified", false);
  u.isCertifiedVet = flag(j, "is_certified_vet", false);
  u.vetContributionOptIn = flag(j, "vet_contribution_opt_in", false);
  // Unlike the other flags, this one defaults to true, so an answer without it means an active
  // user.
  u.isActive = flag(j, "is_active", true);
  u.profileImageUrl = optionalText(j, "profile_image_url");
  u.bio = optionalText(j, "bio");
  return u;
}

nlohmann::json UserModel::toJson() const {
  nlohmann::json j = nlohmann::json::object();
  j["id"] = id;
  j["full_name"] = fullName;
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
