#pragma once
// UserModel: the signed-in user as "/auth/me" and "/users/me" describe it.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub {

struct UserModel {
  std::int64_t id = 0;
  std::string fullName;
  std::optional<std::string> email;
  std::optional<std::string> phoneNumber;
  std::string role = "customer";
  bool isVerified = false;
  bool isCertifiedVet = false;
  bool vetContributionOptIn = false;
  bool isActive = true;
  std::optional<std::string> profileImageUrl;
  std::optional<std::string> bio;

  // Throws platform::JsonFieldError when "id" is not an integer or
  // "full_name" or "role" is not text.
  static UserModel fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;

  bool operator==(const UserModel&) const = default;
};

}  // namespace hub
