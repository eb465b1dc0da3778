/*
 * Converts accounts between JSON and the console's types: a detail answer is read field by field,
 * an edit is written back as a full body, and the create dialog's input is normalized and checked
 * before it can become a request.
 */
#include "features/admin/data/admin_user_detail.h"

#include <algorithm>
#include <cctype>

#include "core/utils/text.h"
#include "platform/json/json_fields.h"

namespace hub::admin {

using nlohmann::json;

AdminUserDetail AdminUserDetail::fromJson(const json& j, std::int64_t id) {
  platform::requireObject(j, "user");
  AdminUserDetail u;
  u.id = platform::optionalInt(j, "id").value_or(id);
  u.fullName = platform::optionalText(j, "full_name");
  u.email = platform::optionalText(j, "email");
  u.phoneNumber = platform::optionalText(j, "phone_number");
  u.bio = platform::optionalText(j, "bio");
  u.role = platform::optionalText(j, "role");
  u.isActive = platform::flagOr(j, "is_active", true);
  u.isVerified = platform::flagOr(j, "is_verified", false);
  u.profileImageUrl = platform::optionalText(j, "profile_image_url");
  u.createdAt = platform::optionalText(j, "created_at");
  u.updatedAt = platform::optionalText(j, "updated_at");
  return u;
}

json AdminUserUpdate::toJson() const {
  // Clearing the e-mail, phone or bio therefore sends null, while the name below skips this helper
  // and goes as "" when empty.
  auto textOrNull = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
  json body = json::object();
  body["full_name"] = fullName;
  body["email"] = textOrNull(email);
  body["phone_number"] = textOrNull(phoneNumber);
  body["bio"] = textOrNull(bio);
  body["role"] = role ? json(*role) : json(nullptr);
  body["is_active"] = isActive;
  return body;
}

std::optional<NewConsoleAccount> NewConsoleAccount::fromInput(const std::string& name, const std::string& email,
                                                              std::string password, std::string role) {
  NewConsoleAccount account{
      .fullName = trim(name), .email = trim(email), .password = std::move(password), .role = std::move(role)};
  // Works byte by byte; the unsigned char parameter matters because std::tolower is undefined for
  // negative values other than EOF.
  std::transform(account.email.begin(), account.email.end(), account.email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Characters, not bytes: "ééé" is three.
  std::size_t characters = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. Each "é" is C3 A9: C3 counts,
  // A9 does not, so six bytes give three characters.
  for (unsigned char c : account.password)
    if ((c & 0xC0) != 0x80) ++characters;
  // Checked after trimming, so a name of spaces alone is refused. Spaces in the password do count
  // towards the six.
  if (account.fullName.empty() || account.email.empty() || characters < 6) return std::nullopt;
  return account;
}

json NewConsoleAccount::toJson() const {
  return {{"full_name", fullName}, {"email", email}, {"password", password}, {"role", role}};
}

}  // namespace hub::admin
