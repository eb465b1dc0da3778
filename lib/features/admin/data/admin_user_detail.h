#pragma once
// AdminUserDetail: one account as GET "/users/<id>" describes it to the
// console. Read leniently (a missing name shows "Unknown"); an account
// without "is_active" is active, as UserModel reads it, so the header, the
// button and the switch agree and a save sends what they show.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::admin {

struct AdminUserDetail {
  std::int64_t id = 0;
  std::optional<std::string> fullName;
  std::optional<std::string> email;
  std::optional<std::string> phoneNumber;
  std::optional<std::string> bio;
  std::optional<std::string> role;
  bool isActive = true;
  bool isVerified = false;
  std::optional<std::string> profileImageUrl;
  std::optional<std::string> createdAt;
  std::optional<std::string> updatedAt;

  // `id` is the account asked for (the answer's own "id", when an integer, wins).
  static AdminUserDetail fromJson(const nlohmann::json& json, std::int64_t id);

  bool operator==(const AdminUserDetail&) const = default;
};

// What "Save Changes" sends: PUT "/users/<id>" with all six keys; an empty
// e-mail, phone or bio goes as null.
struct AdminUserUpdate {
  std::string fullName;
  std::string email;
  std::string phoneNumber;
  std::string bio;
  std::optional<std::string> role;
  bool isActive = true;

  nlohmann::json toJson() const;
};

// A new account of the create dialog: the name trimmed, the e-mail trimmed
// and lower-cased, the password exactly as typed.
struct NewConsoleAccount {
  std::string fullName;
  std::string email;
  std::string password;
  std::string role = "customer";

  // None when the name or e-mail is empty or the password shorter than 6.
  static std::optional<NewConsoleAccount> fromInput(const std::string& name, const std::string& email,
                                                    std::string password, std::string role);
  nlohmann::json toJson() const;
};

inline constexpr const char* kNewAccountRefused = "Name, email and password (6+ chars) required";

}  // namespace hub::admin
