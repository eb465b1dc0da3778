/*
 * Keeps CRM leads in a SQLite table and moves each row between pending, modified, synced and
 * conflict. createLocal and updateLocal store local changes, pendingLeads lists what waits for the
 * push, markSynced records its outcome, and upsertFromServer merges a pulled lead without
 * overwriting local changes. Stored rows become lead maps through leadMap, where payload entries
 * win over the columns. Without a ready database the two local writes throw, while the other
 * methods give an empty result or do nothing.
 */
#include "features/crm/data/crm_lead_local_repository.h"

#include <array>

#include "core/offline/local_database.h"
#include "core/offline/local_database_unavailable.h"
#include "core/offline/local_owner.h"
#include "core/offline/local_row_error.h"
#include "core/offline/row_values.h"
#include "core/offline/sync_status.h"
#include "platform/crypto/uuid.h"
#include "platform/json/json_values.h"
#include "platform/json/nesting_limited_parse.h"
#include "platform/json/number_text.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

namespace {

using nlohmann::json;
constexpr const char* kLeadsTable = "crm_leads";
// These columns are filled from a lead on each local write and pull, and LeadShape::columns
// follows their order. A name added here must also be in kMapColumns, or listLeadMembers throws
// when it reads that column.
constexpr const char* kLeadColumns[] = {"name", "contact_phone", "contact_email", "stage", "priority", "notes"};

// Used by createLocal and updateLocal, where returning quietly would lose the user's change.
std::shared_ptr<platform::sqlite::Database> crmDatabase() {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) throw LocalDatabaseUnavailable(kOfflineCrmUnavailableMessage);
  return db;
}

// A lead field as stored in its text column.
Value columnText(const json& lead, const char* key) {
  const json* v = platform::member(lead, key);
  if (!v || v->is_null()) return nullptr;
  return platform::textAsReceived(*v);
}

// The payload never keeps the keys the lead map derives from the row itself:
// a stored "sync_status" would mask the row's real state, and a stored "id"
// would push a local id to the server as the record's id.
std::string payloadText(json lead) {
  if (lead.is_object()) {
    lead.erase("id");
    lead.erase("local_id");
    lead.erase("sync_status");
  }
  return lead.dump();
}

engine::Task<Rows> ownedRows(std::string where, platform::sqlite::Args args, std::string orderBy = {},
                             std::optional<std::int64_t> limit = {}) {
  // The condition and its arguments are taken by value, because restrict changes them and a
  // coroutine's reference parameters could dangle once it suspends.
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return Rows{};
  LocalOwner::restrict(where, args);
  auto reading = db->query(kLeadsTable, {.where = where, .whereArgs = args, .orderBy = orderBy, .limit = limit});
  co_return co_await reading;
}

// Gives the server's "updated_at" in milliseconds since the epoch, so "1970-01-01T00:00:01Z" is
// 1000. An absent, null or unreadable time gives none, and upsertFromServer then leaves a local
// change as it is.
std::optional<std::int64_t> serverTime(const json& lead) {
  const json* v = platform::member(lead, "updated_at");
  if (!v || v->is_null()) return std::nullopt;
  auto parsed = DateTime::parseIso(platform::textAsReceived(*v));
  if (!parsed) return std::nullopt;
  return parsed->millisecondsSinceEpoch();
}

using Members = std::set<std::string, std::less<>>;

// Which members of a lead map a reader keeps (every member without `keep`),
// decided once for the columns rather than for each row.
struct LeadShape {
  // Not owned: the set must outlive the shape. A null pointer keeps every member.
  const Members* keep = nullptr;
  bool id = true, localId = true, syncStatus = true;
  std::array<bool, std::size(kLeadColumns)> columns;

  explicit LeadShape(const Members* members) : keep(members) {
    id = kept("id");
    localId = kept("local_id");
    syncStatus = kept("sync_status");
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = kept(kLeadColumns[i]);
  }
  // The set's transparent comparison lets count take a string_view without building a string for
  // each lookup.
  bool kept(std::string_view member) const { return !keep || keep->count(member); }
};

// The lead map of a row whose columns `at` reads by name, holding only the
// members `shape` keeps.
template <class ColumnAt>
json leadMap(const ColumnAt& at, const LeadShape& shape) {
  json lead = json::object();
  // Read even when neither id is kept, because the payload error below names the lead by it.
  const Value localId = at("id");
  if (shape.id) {
    Value serverId = at("server_id");
    // A row with server_id 42 gets 42 as "id", and one not yet uploaded gets its local id. The
    // local id is copied, not moved, since it is used again below.
    lead["id"] = serverId.is_null() ? localId : std::move(serverId);
  }
  if (shape.localId) lead["local_id"] = localId;
  for (std::size_t i = 0; i < shape.columns.size(); ++i)
    if (shape.columns[i]) lead[kLeadColumns[i]] = at(kLeadColumns[i]);
  if (shape.syncStatus) lead["sync_status"] = at("sync_status");
  auto payload = optionalTextOf(at("payload_json"), "payload_json");
  if (payload && !payload->empty()) {
    // Text that fails to parse becomes a JSON null, which the next check refuses, so a damaged
    // payload throws rather than passing for a lead made of its columns. A NULL or empty payload
    // skips this and gives the columns alone.
    json decoded =
        (shape.keep ? platform::tryParseJsonMembers(*payload, *shape.keep) : platform::tryParseJson(*payload))
            .value_or(json());
    if (!decoded.is_object()) throw LocalRowError("lead " + localId.dump() + " has a payload that is no object");
    // Written last, so a payload entry replaces the column value of the same name.
    for (auto& [key, value] : decoded.items())
      if (shape.kept(key)) lead[key] = std::move(value);
  }
  return lead;
}

// The columns a lead map is made of, as listLeadMembers selects them.
constexpr const char* kMapColumns[] = {"id",    "server_id", "name",  "contact_phone", "contact_email",
                                       "stage", "priority",  "notes", "sync_status",   "payload_json"};

// The index is right only while listLeadMembers selects exactly kMapColumns in this order: "stage"
// is 5 here and the sixth column there. An unknown name is a programming error, hence the
// logic_error.
int mapColumnIndex(std::string_view column) {
  for (int i = 0; i < int(std::size(kMapColumns)); ++i)
    if (column == kMapColumns[i]) return i;
  throw std::logic_error("no lead map column " + std::string(column));
}

}  // namespace

json CrmLeadLocalRepository::rowToLead(const json& row) {
  // A column missing from the row reads as null. createLocal relies on this, as its new row has no
  // "server_id" and so shows its local id as "id".
  return leadMap([&row](const char* column) { return row.value(column, json()); }, LeadShape(nullptr));
}

engine::Task<json> CrmLeadLocalRepository::createLocal(json lead) const {
  auto db = crmDatabase();
  const auto now = nowMillis();
  const std::string id = platform::uuidV4();
  Row row = {{"id", id}};
  for (const char* column : kLeadColumns) row[column] = columnText(lead, column);
  // The defaults fill the columns only; the payload keeps the lead as it was given.
  if (row["stage"].is_null()) row["stage"] = "new";
  if (row["priority"].is_null()) row["priority"] = "normal";
  row["payload_json"] = payloadText(lead);
  row["sync_status"] = syncStatusText(SyncStatus::pending);
  row["local_version"] = 1;
  row["created_at"] = now;
  row["updated_at"] = now;
  LocalOwner::stamp(row);
  auto inserting = db->insert(kLeadsTable, row);
  co_await inserting;
  co_return rowToLead(row);
}

engine::Task<json> CrmLeadLocalRepository::updateLocal(json leadId, json changes) const {
  auto db = crmDatabase();
  auto finding = getById(leadId);
  auto lead = co_await finding;
  if (!lead) throw std::runtime_error("Lead not found locally");
  const json localId = (*lead)["local_id"];
  // The raw row is read as well, because the state and version must come from its columns: a
  // payload entry may stand in for "sync_status" in the lead map, and the map has no version of
  // its own.
  auto reading = ownedRows("id = ?", {localId}, {}, 1);
  auto rows = co_await reading;
  if (rows.empty()) throw std::runtime_error("Lead row missing");
  const Row& existing = rows.front();

  json merged = *lead;
  // A null among the changes clears its field: {"notes": null} stores NULL in the column and null
  // in the payload.
  if (changes.is_object())
    for (auto& [key, value] : changes.items()) merged[key] = value;
  Row update = Row::object();
  for (const char* column : kLeadColumns) update[column] = columnText(merged, column);
  update["payload_json"] = payloadText(merged);
  const SyncStatus status = syncStatusFromColumn(existing.value("sync_status", json()));
  // A pending lead must stay pending, as upsertFromServer turns only modified ones into conflicts;
  // a lead in conflict is not released by a further edit.
  update["sync_status"] = syncStatusText(status == SyncStatus::synced ? SyncStatus::modified : status);
  update["updated_at"] = nowMillis();
  // A row without a version counts as 1, so its first update stores 2.
  update["local_version"] = optionalInt(existing, "local_version").value_or(1) + 1;
  auto writing = db->update(kLeadsTable, update, "id = ?", {localId});
  co_await writing;
  auto rereading = getById(localId);
  auto result = co_await rereading;
  if (!result) throw std::runtime_error("Lead row missing");
  co_return *result;
}

engine::Task<std::vector<json>> CrmLeadLocalRepository::listLeads() const {
  auto reading = ownedRows("deleted_at IS NULL", {}, "updated_at DESC");
  auto rows = co_await reading;
  std::vector<json> leads;
  leads.reserve(rows.size());
  for (const auto& row : rows) leads.push_back(rowToLead(row));
  co_return leads;
}

engine::Task<std::vector<json>> CrmLeadLocalRepository::listLeadMembers(Members members) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return std::vector<json>{};
  std::string where = "deleted_at IS NULL";
  platform::sqlite::Args args;
  LocalOwner::restrict(where, args);
  std::string sql = "SELECT ";
  // "SELECT " is seven characters long, so the comma is left out before the first column and put
  // before each later one.
  for (const char* column : kMapColumns) sql += std::string(sql.size() > 7 ? ", " : "") + column;
  sql += std::string(" FROM ") + kLeadsTable + " WHERE " + where + " ORDER BY updated_at DESC";
  // The reader owns its query, arguments and member set, so it depends on nothing in this
  // coroutine's frame while it runs on the database's thread.
  auto reading = db->read(
      [sql = std::move(sql), args = std::move(args), members = std::move(members)](platform::sqlite::SqlExecutor& ex) {
        auto statement = ex.prepare(sql);
        statement.bindAll(args);
        std::vector<json> leads;
        // Built once for the whole list, and pointing at the captured set, which lives as long as
        // the reader.
        const LeadShape shape(&members);
        const auto at = [&statement](const char* column) { return statement.column(mapColumnIndex(column)); };
        while (statement.step()) leads.push_back(leadMap(at, shape));
        return leads;
      });
  co_return co_await reading;
}

engine::Task<std::optional<json>> CrmLeadLocalRepository::getById(json id) const {
  const std::string text = id.is_string() ? id.get<std::string>() : platform::textAsReceived(id);
  // The text "42" is tried as server id 42 and as local id "42". A text that is no integer, such
  // as a UUID, is tried as server id -1, which leaves the match to the local id.
  const std::int64_t asServerId = platform::parseInteger(text, platform::Blanks::Refuse).value_or(-1);
  auto reading = ownedRows("server_id = ? OR id = ?", {asServerId, text}, {}, 1);
  auto rows = co_await reading;
  if (rows.empty()) co_return std::nullopt;
  co_return rowToLead(rows.front());
}

engine::Task<std::vector<json>> CrmLeadLocalRepository::pendingLeads() const {
  auto reading = ownedRows("sync_status IN ('pending', 'modified') AND deleted_at IS NULL", {});
  co_return co_await reading;
}

engine::Task<void> CrmLeadLocalRepository::markSynced(std::string localId, std::int64_t serverId,
                                                      json serverLead) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  // Only the payload takes the server's lead. The field columns keep their local values, and
  // leadMap lets the payload win over them where both have an entry.
  auto writing = db->update(kLeadsTable,
                            {{"server_id", serverId},
                             {"sync_status", syncStatusText(SyncStatus::synced)},
                             {"payload_json", serverLead.dump()},
                             {"updated_at", nowMillis()}},
                            "id = ?", {localId});
  co_await writing;
}

engine::Task<std::optional<std::int64_t>> CrmLeadLocalRepository::serverIdForLocal(std::string localId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return std::nullopt;
  auto reading =
      db->query(kLeadsTable, {.columns = {"server_id"}, .where = "id = ?", .whereArgs = {localId}, .limit = 1});
  auto rows = co_await reading;
  if (rows.empty()) co_return std::nullopt;
  // None has two meanings for the caller: there is no such row, or the row has no server id yet.
  co_return optionalInt(rows.front(), "server_id");
}

engine::Task<void> CrmLeadLocalRepository::removeByServerId(std::int64_t serverId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  std::string where = "server_id = ?";
  platform::sqlite::Args args{serverId};
  LocalOwner::restrict(where, args);
  // The local ids are needed first, because an activity may be tied to the lead by its local id
  // alone.
  auto reading = db->query(kLeadsTable, {.columns = {"id"}, .where = where, .whereArgs = args});
  auto rows = co_await reading;
  for (const auto& row : rows) {
    // Activities go before their lead: should the second delete fail, the lead can still be found
    // and the removal repeated. Activities already synced stay.
    auto dropping = db->del("crm_activities", "(lead_local_id = ? OR lead_server_id = ?) AND sync_status != 'synced'",
                            {row["id"], serverId});
    co_await dropping;
    auto removing = db->del(kLeadsTable, "id = ?", {row["id"]});
    co_await removing;
  }
}

engine::Task<std::int64_t> CrmLeadLocalRepository::countConflicts() const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return 0;
  std::string where = "sync_status = 'conflict' AND deleted_at IS NULL";
  platform::sqlite::Args args;
  LocalOwner::restrict(where, args);
  auto reading = db->rawQuery("SELECT COUNT(*) AS n FROM crm_leads WHERE " + where, args);
  auto rows = co_await reading;
  co_return rows.empty() ? 0 : optionalInt(rows.front(), "n").value_or(0);
}

engine::Task<std::optional<std::string>> CrmLeadLocalRepository::firstConflictLocalId() const {
  // No order is asked for, so with several conflicts it is not fixed which one comes back.
  auto reading = ownedRows("sync_status = 'conflict' AND deleted_at IS NULL", {}, {}, 1);
  auto rows = co_await reading;
  if (rows.empty()) co_return std::nullopt;
  co_return optionalText(rows.front(), "id");
}

engine::Task<void> CrmLeadLocalRepository::upsertFromServer(json serverLead) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  const json* idValue = platform::member(serverLead, "id");
  // Refused before anything is read or written, since the server id is what the stored row is
  // matched by.
  if (!idValue || !idValue->is_number_integer()) throw LocalRowError("server lead without an integer \"id\"");
  const std::int64_t serverId = idValue->get<std::int64_t>();
  // Whose lead this is is decided now, not after the read: an account
  // change meanwhile must not hand it to the next account.
  Row owner;
  LocalOwner::stamp(owner);
  auto reading = ownedRows("server_id = ?", {serverId}, {}, 1);
  auto rows = co_await reading;
  const auto now = nowMillis();

  Row values = {{"server_id", serverId}};
  for (const char* column : kLeadColumns) values[column] = columnText(serverLead, column);
  values["payload_json"] = serverLead.dump();
  values["sync_status"] = syncStatusText(SyncStatus::synced);
  values["updated_at"] = now;

  if (rows.empty()) {
    // A lead without a stage takes the column's default rather than NULL.
    if (values["stage"].is_null()) values.erase("stage");
    values["id"] = platform::uuidV4();
    values["local_version"] = 1;
    values["created_at"] = now;
    values[LocalOwner::kColumn] = owner[LocalOwner::kColumn];
    auto inserting = db->insert(kLeadsTable, values);
    co_await inserting;
    co_return;
  }
  const Row& row = rows.front();
  const SyncStatus status = syncStatusFromColumn(row.value("sync_status", json()));
  // A lead in conflict keeps both of its versions; only the server's side
  // is brought up to date.
  if (status == SyncStatus::conflict) {
    // The state, columns, payload and update time stay as they are, so the local version remains
    // whole beside the newer server copy.
    auto refreshing = db->update(kLeadsTable, {{"conflict_data", serverLead.dump()}}, "id = ?", {row["id"]});
    co_await refreshing;
    co_return;
  }
  // Every other state but "synced" holds a local change that has not reached
  // the server: it is never overwritten.
  if (status != SyncStatus::synced) {
    const auto serverMillis = serverTime(serverLead);
    const auto localMillis = optionalInt(row, "updated_at");
    // Without both times there is no telling which side is newer, so the local change is kept.
    if (!serverMillis || !localMillis) co_return;
    // A local edit at 1000 against a server time of 2000 becomes a conflict; at 2000 or later the
    // row stays modified and still waits for the push. The local values stay in the row, and the
    // server's go to conflict_data.
    if (status == SyncStatus::modified && *localMillis < *serverMillis) {
      auto marking = db->update(kLeadsTable,
                                {{"sync_status", syncStatusText(SyncStatus::conflict)},
                                 {"conflict_data", serverLead.dump()},
                                 {"updated_at", now}},
                                "id = ?", {row["id"]});
      co_await marking;
    }
    co_return;
  }
  // Leaving the key out keeps the stage already stored, whereas the other columns become NULL when
  // the server sends no value.
  if (values["stage"].is_null()) values.erase("stage");
  auto overwriting = db->update(kLeadsTable, values, "id = ?", {row["id"]});
  co_await overwriting;
}

const CrmLeadLocalRepository& crmLeadLocalRepository() {
  static const CrmLeadLocalRepository instance;
  return instance;
}

}  // namespace hub::offline
