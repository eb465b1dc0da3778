#pragma once
// The user the server last confirmed for the stored session, kept in the
// preferences so that a start without network shows that user instead of a
// signed-out app behind the home page. A UserModel holds no secret (no token,
// no password); it is removed with the session.

#include <optional>

#include "core/session/user_model.h"

namespace hub {

class LastConfirmedUser {
 public:
  static constexpr const char* kKey = "last_confirmed_user";

  // Nothing when none is kept or what is kept does not read as a user.
  static std::optional<UserModel> load();
  static void save(const UserModel& user);
  static void clear();
};

}  // namespace hub
