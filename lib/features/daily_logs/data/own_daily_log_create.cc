/*
 * Decides whether a server log is an outbox row's own create. The coroutine asks the outbox
 * whether another live row already holds the record's server id and passes the answer to a check
 * of farm and creation time that needs no database. A record that lacks a farm id or a creation
 * time is not ruled out for that.
 */
#include "features/daily_logs/data/own_daily_log_create.h"

#include "core/offline/local_owner.h"
#include "core/offline/sync_pull.h"

namespace hub::offline {

using nlohmann::json;

namespace {

bool sameNumber(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  return a == b;
}

}  // namespace

bool identifiesOwnCreate(const json& record, const platform::sqlite::Row& row, bool heldByAnotherRow) {
  if (heldByAnotherRow || !record.is_object()) return false;
  const json farm = record.value("farm_id", json());
  if (!farm.is_null() && !sameNumber(farm, row.value("farm_server_id", json()))) return false;
  const json created = row.value("created_at", json());
  if (record.contains("created_at") && created.is_number_integer()) {
    std::int64_t serverCreated = 0;
    try {
      json stamp = {{"updated_at", record["created_at"]}};
      serverCreated = serverTimeOf(stamp);
    } catch (...) {
      return false;  // a creation time that is no time cannot vouch for the record
    }
    // The two clocks may differ, so the record is turned down only when it is older than the row
    // by more than the allowance. A server time of 0 decides nothing.
    if (serverCreated > 0 && serverCreated < created.get<std::int64_t>() - kOwnCreateClockSkewMillis) return false;
  }
  return true;
}

engine::Task<bool> isOwnDailyLogCreate(SyncPass& pass, const json& record, const platform::sqlite::Row& row) {
  bool held = false;
  const json serverId = record.is_object() ? record.value("id", json()) : json();
  if (!serverId.is_null()) {
    std::string where = "server_id = ? AND id <> ? AND deleted_at IS NULL";
    // The row itself is left out, since holding the id itself is no conflict.
    platform::sqlite::Args args = {serverId, row["id"]};
    LocalOwner::restrict(where, args);
    auto read =
        pass.db->query("daily_farm_log_outbox", {.columns = {"id"}, .where = where, .whereArgs = args, .limit = 1});
    held = !(co_await read).empty();
  }
  co_return identifiesOwnCreate(record, row, held);
}

}  // namespace hub::offline
