#include "core/offline/local_owner.h"

#include <glib.h>

#include "core/offline/local_database.h"
#include "core/offline/local_schema.h"
#include "core/offline/offline_entities.h"
#include "platform/sqlite/database.h"
#include "platform/streams/stream.h"

namespace hub::offline {

namespace {
std::optional<std::int64_t>& currentOwner() {
  static std::optional<std::int64_t> owner;
  return owner;
}

platform::StreamController<std::optional<std::int64_t>>& changes() {
  static platform::StreamController<std::optional<std::int64_t>> controller;
  return controller;
}

void setOwner(std::optional<std::int64_t> owner) {
  if (currentOwner() == owner) return;
  currentOwner() = owner;
  changes().add(owner);
}

void adopt(platform::sqlite::SqlExecutor& ex, std::int64_t owner) {
  for (const auto& table : LocalOwner::ownedTables())
    ex.rawExecute("UPDATE " + table + " SET owner_user_id = ? WHERE owner_user_id IS NULL", {owner});
}
}  // namespace

std::vector<std::string> LocalOwner::ownedTables() {
  std::vector<std::string> all = {"sync_metadata", "sync_logs"};
  for (const OfflineEntity* entity : offlineEntities())
    if (entity->ownerScoped) all.push_back(entity->table);
  for (const OfflineReadCache* cache : offlineReadCaches())
    if (cache->ownerScoped) all.push_back(cache->table);
  all.push_back("health_scan_history");
  return all;
}

std::optional<std::int64_t> LocalOwner::current() { return currentOwner(); }

engine::Task<void> LocalOwner::signIn(std::int64_t userId) {
  setOwner(userId);
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  auto work = [userId](platform::sqlite::SqlExecutor& ex) { adopt(ex, userId); };
  auto adopting = db->transaction(work);
  try {
    co_await adopting;
  } catch (const std::exception& e) {
    // The rows stay owner-less and are adopted at the next sign-in.
    g_warning("local rows without an owner could not be adopted: %s", e.what());
  }
}

void LocalOwner::signOut() { setOwner(std::nullopt); }

platform::Subscription LocalOwner::onChange(std::function<void(std::optional<std::int64_t>)> listener) {
  return changes().stream().listen(std::move(listener));
}

std::string LocalOwner::condition() { return currentOwner() ? "owner_user_id = ?" : "owner_user_id IS NULL"; }

platform::sqlite::Args LocalOwner::conditionArgs() {
  if (currentOwner()) return {*currentOwner()};
  return {};
}

void LocalOwner::restrict(std::string& where, platform::sqlite::Args& whereArgs) {
  where = where.empty() ? condition() : "(" + where + ") AND " + condition();
  for (auto& arg : conditionArgs()) whereArgs.push_back(std::move(arg));
}

void LocalOwner::stamp(platform::sqlite::Row& row) {
  row[kColumn] = currentOwner() ? platform::sqlite::Value(*currentOwner()) : platform::sqlite::Value(nullptr);
}

void LocalOwner::prepareSchema(platform::sqlite::SqlExecutor& ex, std::optional<std::int64_t> owner) {
  const auto tables = ownedTables();
  local_schema::addColumnToEachMissingIt(ex, tables, kColumn, local_schema::ColumnType::Integer);
  // Adoption runs at every sign-in. An index of the owner-less rows alone
  // turns its updates from a scan of every row (50,000 kept daily logs take
  // most of a start's database time) into a look at none. It holds only rows
  // written while nobody was signed in, so the usual saves leave it as it is;
  // like the column, it is the device's bookkeeping, not a schema version's.
  for (const auto& table : tables)
    ex.rawExecute("CREATE INDEX IF NOT EXISTS idx_" + table + "_without_owner ON " + table + "(" + kColumn +
                  ") WHERE " + kColumn + " IS NULL");
  if (owner) adopt(ex, *owner);
}

}  // namespace hub::offline
