/*
 * Keeps one user as JSON text under a single preferences key, so a save replaces the user kept
 * before.
 */
#include "core/session/last_confirmed_user.h"

#include "platform/json/nesting_limited_parse.h"
#include "platform/prefs/preferences.h"

namespace hub {

std::optional<UserModel> LastConfirmedUser::load() {
  auto text = platform::prefs::Preferences::shared().getString(kKey);
  if (!text) return std::nullopt;
  // Text that parses but lacks an id, name or role also ends as no user.
  try {
    return UserModel::fromJson(platform::parseJson(*text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void LastConfirmedUser::save(const UserModel& user) {
  platform::prefs::Preferences::shared().setString(kKey, user.toJson().dump());
}

void LastConfirmedUser::clear() {
  auto& prefs = platform::prefs::Preferences::shared();
  if (prefs.contains(kKey)) prefs.remove(kKey);
}

}  // namespace hub
