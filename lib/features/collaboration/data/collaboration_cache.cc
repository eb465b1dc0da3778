/*
 * Keeps the device's SQLite copies of collaborations and reads them back in the shape the pages
 * use for the server's answers. Copies of server collaborations are found through rowsOf, by
 * server id and within the current owner's undeleted rows. The sync_status column ties the methods
 * together: saveSettings marks a row modified, and keepCopy then leaves that row's values alone
 * until it is synced again. Child records are mapped to JSON, so the code that reads the server's
 * lists can read these too.
 */
#include "features/collaboration/data/collaboration_cache.h"

#include <glib.h>

#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/row_values.h"
#include "engine/async/life.h"
#include "engine/async/uncaught.h"
#include "features/collaboration/data/collaboration_local_repository.h"
#include "platform/crypto/uuid.h"
#include "platform/json/number_text.h"

namespace hub::collaboration {

using nlohmann::json;
using offline::LocalOwner;
using platform::sqlite::Args;
using platform::sqlite::Row;

namespace {

constexpr const char* kTable = "collaborations";

// Members and ownerId are not filled, so on such a collaboration memberFor finds nobody and
// ownedBy is false.
Collaboration fromLocal(const offline::LocalCollaboration& local) {
  Collaboration c;
  c.id = local.serverId;
  c.localId = local.id;
  c.name = local.name;
  c.purpose = local.purpose;
  c.status = local.status;
  c.distributionMode = local.distributionMode;
  c.currency = local.currency.empty() ? "MWK" : local.currency;
  c.localSyncStatus = offline::syncStatusText(local.syncStatus);
  return c;
}

// The owner's live rows whose `idColumn` is collaboration `id`.
struct RowsOf {
  std::string where;
  Args args;
};
RowsOf rowsOf(const char* idColumn, std::int64_t id) {
  // Args follow the order of the placeholders: id comes first, and the owner's restriction is then
  // applied to the condition and its arguments together.
  RowsOf rows{std::string(idColumn) + " = ? AND deleted_at IS NULL", Args{id}};
  LocalOwner::restrict(rows.where, rows.args);
  return rows;
}

// A REAL column as an amount's text (1500.5 stays "1500.5"); null when empty.
json realText(const Row& row, const char* column) {
  const auto value = offline::optionalReal(row, column);
  return value ? json(platform::shortestText(*value)) : json();
}

// A time column as local ISO-8601 text without a zone; null when empty.
json dateText(const Row& row, const char* column) {
  // The test is for an empty column, not for zero: a stored 0 is a real time and still gives a
  // text.
  const auto millis = offline::optionalInt(row, column);
  return millis ? json(offline::localDateTime(*millis).toIso8601()) : json();
}

json textColumn(const Row& row, const char* column) {
  const auto text = offline::optionalText(row, column);
  return text ? json(*text) : json();
}

using ChildMapping = json (*)(const Row&);

json contributionFrom(const Row& r) {
  // The table keeps no contributor: the record is a member's, not the viewer's.
  return {{"member_name", "Member"},
          {"contribution_type", textColumn(r, "contribution_type")},
          {"value_amount", realText(r, "value_amount")},
          {"contributed_at", dateText(r, "contributed_at")}};
}
json saleFrom(const Row& r) {
  // nlohmann::json makes an object of a braced list only when each entry is a pair that starts
  // with a string; any other entry would turn the whole into an array.
  return {{"description", textColumn(r, "description")},
          {"total_revenue", realText(r, "total_revenue")},
          {"sold_at", dateText(r, "sold_at")}};
}
json expenseFrom(const Row& r) {
  return {{"expense_type", textColumn(r, "expense_type")},
          {"amount", realText(r, "amount")},
          {"incurred_at", dateText(r, "incurred_at")}};
}
// activityTabRecords looks up these same keys, as it does those of lossFrom, so a key renamed here
// would leave the Activity tab with its fallback. A stored count of 0 stays 0; only an empty
// column becomes null.
json hatchFrom(const Row& r) {
  const auto chicks = offline::optionalInt(r, "chicks_hatched");
  return {{"chicks_hatched", chicks ? json(*chicks) : json()}, {"record_date", dateText(r, "record_date")}};
}
json lossFrom(const Row& r) {
  return {{"item_type", textColumn(r, "item_type")},
          {"quantity", realText(r, "quantity")},
          {"record_date", dateText(r, "record_date")}};
}
json payoutFrom(const Row& r) {
  const auto user = offline::optionalInt(r, "user_id");
  // Only the user's id is read from the row, so it stands in for the name: user_id 7 gives "Member
  // 7".
  return {{"member_name", "Member " + (user ? std::to_string(*user) : std::string())},
          {"amount", realText(r, "amount")},
          {"paid_at", dateText(r, "paid_at")}};
}

// The database is taken by value, so the coroutine shares ownership of it for as long as the query
// is awaited.
engine::Task<Records> readChildren(std::shared_ptr<platform::sqlite::Database> db, const char* table, std::int64_t id,
                                   ChildMapping mapping) {
  const RowsOf of = rowsOf("collaboration_server_id", id);
  // The newest entry comes first by when its row was created, not by the date it bears: a loss
  // dated last week but entered today precedes one entered yesterday.
  auto reading = db->query(table, {.where = of.where, .whereArgs = of.args, .orderBy = "created_at DESC"});
  const auto rows = co_await reading;
  Records records;
  records.reserve(rows.size());
  for (const Row& row : rows) records.push_back(mapping(row));
  co_return records;
}

}  // namespace

engine::Task<std::vector<Collaboration>> CollaborationCache::localCollaborations() const {
  // The repository lives in this coroutine's frame, so awaiting here, rather than handing the task
  // on, keeps it alive until the rows are read.
  offline::CollaborationLocalRepository repository;
  auto reading = repository.getAllLocal();
  const auto rows = co_await reading;
  std::vector<Collaboration> items;
  items.reserve(rows.size());
  for (const auto& row : rows) items.push_back(fromLocal(row));
  co_return items;
}

// Filters the full local list by onlyOnDevice, so a row counts as unsent while it has no server
// id. A synced row with later changes is not among them.
engine::Task<std::vector<Collaboration>> CollaborationCache::unsentCollaborations() const {
  auto reading = localCollaborations();
  auto all = co_await reading;
  std::vector<Collaboration> unsent;
  for (auto& c : all)
    if (c.onlyOnDevice()) unsent.push_back(std::move(c));
  co_return unsent;
}

// Inserts a copy when there is none, otherwise refreshes the synced one. fromServer is a reference
// that is read after the first await, so the caller must keep it alive until the task ends.
engine::Task<KeptCopy> CollaborationCache::keepCopy(std::int64_t id, const Collaboration& fromServer) const {
  auto db = offline::LocalDatabase::databaseIfReady();
  // A database that is not ready gives the same answer as an error during the write, but without a
  // warning in the log.
  if (!db) co_return KeptCopy::failed;
  try {
    const RowsOf of = rowsOf("server_id", id);
    auto reading = db->query(kTable, {.columns = {"sync_status"}, .where = of.where, .whereArgs = of.args});
    const auto rows = co_await reading;
    const auto now = offline::nowMillis();
    Row values = {{"name", fromServer.name},
                  {"purpose", fromServer.purpose},
                  {"status", fromServer.status},
                  {"distribution_mode", fromServer.distributionMode},
                  {"currency", fromServer.currency},
                  {"sync_status", "synced"},
                  {"updated_at", now}};
    // With no row found, a new copy gets a fresh local id beside the server's id. The owner is
    // stamped on it because later lookups through rowsOf are restricted by owner.
    if (rows.empty()) {
      values["id"] = platform::uuidV4();
      values["server_id"] = id;
      values["created_at"] = now;
      values["local_version"] = 1;
      LocalOwner::stamp(values);
      auto inserting = db->insert(kTable, std::move(values));
      co_await inserting;
      co_return KeptCopy::written;
    }
    // One row that is not synced is enough to report a local change, even if other rows of the
    // same collaboration are refreshed below.
    bool localChange = false;
    for (const Row& row : rows)
      localChange =
          localChange || offline::syncStatusFromColumn(row.value("sync_status", json())) != offline::SyncStatus::synced;
    // Only a synced copy takes the server's values: a change made here goes up first.
    std::string syncedWhere = of.where + " AND sync_status = 'synced'";
    // The added condition has no placeholder, so the same arguments still fit. The database tests
    // it during the update, so a row modified since the query above is also spared.
    auto updating = db->update(kTable, std::move(values), syncedWhere, of.args);
    co_await updating;
    co_return localChange ? KeptCopy::localChange : KeptCopy::written;
  } catch (const engine::Cancelled&) {
    // Cancellation must reach the awaiting code; without this clause the catch-all below would
    // turn it into a failed copy.
    throw;
  } catch (...) {
    // The cast matches %lld on platforms where std::int64_t is long rather than long long.
    g_warning("Collaboration %lld: the copy is not kept: %s", static_cast<long long>(id),
              engine::describeException(std::current_exception()).c_str());
    co_return KeptCopy::failed;
  }
}

// Gives nothing when the database is not ready or holds no copy. Unlike keepCopy it catches
// nothing, so an error in any of its queries reaches the caller.
engine::Task<std::optional<CachedCollaboration>> CollaborationCache::cached(std::int64_t id) const {
  auto db = offline::LocalDatabase::databaseIfReady();
  if (!db) co_return std::nullopt;
  const RowsOf of = rowsOf("server_id", id);
  auto reading = db->query(kTable, {.where = of.where, .whereArgs = of.args, .limit = 1});
  const auto rows = co_await reading;
  if (rows.empty()) co_return std::nullopt;
  const Row& row = rows.front();
  CachedCollaboration copy;
  Collaboration& c = copy.collaboration;
  c.id = id;
  c.localId = offline::optionalText(row, "id");
  c.localSyncStatus = offline::syncStatusText(offline::syncStatusFromColumn(row.value("sync_status", json())));
  // An empty column gives empty text here, replacing the defaults that Collaboration starts with,
  // such as "active" for the status.
  c.name = offline::optionalText(row, "name").value_or("");
  c.purpose = offline::optionalText(row, "purpose").value_or("");
  c.status = offline::optionalText(row, "status").value_or("");
  c.distributionMode = offline::optionalText(row, "distribution_mode").value_or("");
  c.currency = offline::textOr(row, "currency", "MWK");
  auto& lists = copy.lists;
  // Child rows are tied to the server's id, not to the copy's local id. The tables are read one
  // after another, each awaited before the next begins.
  auto contributions = readChildren(db, "collaboration_contributions", id, contributionFrom);
  lists.contributions = co_await contributions;
  auto sales = readChildren(db, "collaboration_sales", id, saleFrom);
  lists.sales = co_await sales;
  auto expenses = readChildren(db, "collaboration_expenses", id, expenseFrom);
  lists.expenses = co_await expenses;
  auto hatches = readChildren(db, "collaboration_hatch_records", id, hatchFrom);
  lists.hatchRecords = co_await hatches;
  auto losses = readChildren(db, "collaboration_loss_records", id, lossFrom);
  lists.lossRecords = co_await losses;
  auto payouts = readChildren(db, "collaboration_payouts", id, payoutFrom);
  lists.payouts = co_await payouts;
  co_return copy;
}

engine::Task<bool> CollaborationCache::saveSettings(std::int64_t id, std::optional<std::string> status,
                                                    std::optional<std::string> distributionMode) const {
  auto db = offline::LocalDatabase::databaseIfReady();
  if (!db) co_return false;
  // The row is marked modified whatever else is passed, and a setting left out keeps its stored
  // value: a call with only the status "completed" writes sync_status, updated_at and status.
  Row values = {{"sync_status", "modified"}, {"updated_at", offline::nowMillis()}};
  if (status) values["status"] = *status;
  if (distributionMode) values["distribution_mode"] = *distributionMode;
  const RowsOf of = rowsOf("server_id", id);
  auto updating = db->update(kTable, std::move(values), of.where, of.args);
  const auto changed = co_await updating;
  // False means that nothing was stored, either because no copy matched or because the database
  // was not ready.
  co_return changed > 0;
}

engine::Task<void> CollaborationCache::createCollaboration(std::string name, std::string purpose,
                                                           std::string currency) const {
  offline::CollaborationLocalRepository repository;
  // The repository takes the currency first, unlike this method. All three are strings, so a
  // swapped order would still compile.
  auto creating = repository.createCollaboration(std::move(currency), std::move(name), std::move(purpose));
  co_await creating;
}

}  // namespace hub::collaboration
