#pragma once
// LocalOwner: whose local rows the repositories see. Rows of the user-owned
// tables carry the signed-in user's id in `owner_user_id`; reads, pushes and
// pull marks take only the current owner's rows, so one account's offline
// farms and logs are never shown to, or uploaded with the token of, the next
// account that signs in on the device. Rows written while nobody is signed in
// carry no owner and are adopted by the next user who signs in — which is also
// how the rows of a file from before owners existed find theirs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "platform/sqlite/sql_statement.h"
#include "platform/streams/subscription.h"

namespace platform::sqlite {
class SqlExecutor;
}

namespace hub::offline {

class LocalOwner {
 public:
  static constexpr const char* kColumn = "owner_user_id";

  // The tables whose rows belong to one user (the price board and the model
  // packs are the device's, shared by every account).
  static std::vector<std::string> ownedTables();

  static std::optional<std::int64_t> current();
  // Sign-in (and the offline start of a cached session): from now on rows
  // belong to `userId`; owner-less rows are adopted in one transaction when
  // the database is open. Never throws; a failed adoption is logged.
  static engine::Task<void> signIn(std::int64_t userId);
  // Sign-out: no user's rows are visible until the next sign-in.
  static void signOut();
  // Calls `listener` with the new owner (none: signed out) whenever it
  // changes, at once inside signIn/signOut: work bound to one owner (a sync
  // pass) stops before the next owner's rows or token can reach it.
  [[nodiscard]] static platform::Subscription onChange(std::function<void(std::optional<std::int64_t>)> listener);

  // The condition that selects the current owner's rows, with its arguments:
  // "owner_user_id = ?" [id], or "owner_user_id IS NULL" [] when nobody is
  // signed in. `restrict` joins it to an existing WHERE text with AND.
  static std::string condition();
  static platform::sqlite::Args conditionArgs();
  static void restrict(std::string& where, platform::sqlite::Args& whereArgs);
  // Puts the current owner (or null) into a row about to be inserted.
  static void stamp(platform::sqlite::Row& row);

  // Runs on the database worker after every successful open: adds the owner
  // column where it is missing and adopts owner-less rows for `owner`.
  static void prepareSchema(platform::sqlite::SqlExecutor& ex, std::optional<std::int64_t> owner);
};

}  // namespace hub::offline
