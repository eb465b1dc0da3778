/*
 * Keeps, for each local row, a JSON array of the create bodies sent for it. The record and
 * withdraw steps both load the array, change it and store it inside one transaction, so no other
 * write to the entry comes between the read and the store. Both, like forget, find the entry by
 * the text idText makes of the row's id. Without a database the instance methods do nothing or
 * return an empty map, while the static ones run on the caller's executor.
 */
#include "core/offline/sync_create_attempts.h"

#include <algorithm>

#include "engine/async/clock.h"
#include "platform/json/nesting_limited_parse.h"
#include "platform/sqlite/sql_statement.h"

namespace hub::offline {

using nlohmann::json;

namespace {

// A string id is taken without quotes and any other as its JSON text, so the number 7 and the
// string "7" reach the same entry.
std::string idText(const json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

// Unreadable data counts as no bodies: a column that is not text, text that does not parse or JSON
// that is not an array gives an empty list, and array elements that are not objects are dropped.
std::vector<json> sentBodies(const json& stored) {
  std::vector<json> out;
  if (!stored.is_string()) return out;
  const json parsed = platform::tryParseJson(stored.get<std::string>()).value_or(json());
  if (!parsed.is_array()) return out;
  for (const auto& body : parsed)
    if (body.is_object()) out.push_back(body);
  return out;
}

}  // namespace

void SyncCreateAttempts::createTable(platform::sqlite::SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS sync_create_attempts (entity_type TEXT NOT NULL, entity_id TEXT NOT NULL, "
      "first_sent_at INTEGER NOT NULL, sent_json TEXT NOT NULL, PRIMARY KEY (entity_type, entity_id))");
}

void SyncCreateAttempts::forget(platform::sqlite::SqlExecutor& ex, const std::string& entityType,
                                const json& entityId) {
  ex.del(kTable, "entity_type = ? AND entity_id = ?", {entityType, idText(entityId)});
}

engine::Task<std::map<std::string, CreateAttempt>> SyncCreateAttempts::entries(std::string entityType) {
  std::map<std::string, CreateAttempt> out;
  auto db = db_;
  if (!db) co_return out;
  auto read = db->query(kTable, {.where = "entity_type = ?", .whereArgs = {entityType}});
  auto rows = co_await read;
  for (const auto& r : rows) {
    if (!r["entity_id"].is_string()) continue;
    CreateAttempt a;
    if (r["first_sent_at"].is_number_integer()) a.firstSentAt = r["first_sent_at"].get<std::int64_t>();
    a.sent = sentBodies(r["sent_json"]);
    out[r["entity_id"].get<std::string>()] = std::move(a);
  }
  co_return out;
}

engine::Task<void> SyncCreateAttempts::record(std::string entityType, json entityId, json body,
                                              std::function<void(platform::sqlite::SqlExecutor&)> alsoWrite) {
  auto db = db_;
  if (!db) co_return;
  const std::int64_t now = engine::Clock::current().nowMillis();
  auto work = [type = std::move(entityType), id = idText(entityId), body = std::move(body), now,
               alsoWrite = std::move(alsoWrite)](platform::sqlite::SqlExecutor& ex) {
    auto found = ex.query(kTable, {.columns = {"first_sent_at", "sent_json"},
                                   .where = "entity_type = ? AND entity_id = ?",
                                   .whereArgs = {type, id},
                                   .limit = 1});
    std::vector<json> sent = found.empty() ? std::vector<json>{} : sentBodies(found[0]["sent_json"]);
    // Bodies compare by JSON value, so sending A, A, then B stores [A, B], and a resend of A keeps
    // its first position.
    if (std::find(sent.begin(), sent.end(), body) == sent.end()) sent.push_back(body);
    const json first = found.empty() ? json(now) : found[0]["first_sent_at"];
    // The conflict branch sets only sent_json: an entry first recorded at 1000 and again at 5000
    // keeps 1000. The bound time counts only when the row is inserted.
    ex.rawExecute(
        "INSERT INTO sync_create_attempts (entity_type, entity_id, first_sent_at, sent_json) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (entity_type, entity_id) DO UPDATE SET sent_json = excluded.sent_json",
        {type, id, first.is_number_integer() ? first : json(now), json(sent).dump()});
    if (alsoWrite) alsoWrite(ex);
  };
  auto writing = db->transaction(std::move(work));
  co_await writing;
}

engine::Task<void> SyncCreateAttempts::withdraw(std::string entityType, json entityId, json body) {
  auto db = db_;
  if (!db) co_return;
  auto work = [type = std::move(entityType), id = idText(entityId),
               body = std::move(body)](platform::sqlite::SqlExecutor& ex) {
    auto found = ex.query(
        kTable, {.columns = {"sent_json"}, .where = "entity_type = ? AND entity_id = ?", .whereArgs = {type, id}});
    if (found.empty()) return;
    std::vector<json> sent = sentBodies(found[0]["sent_json"]);
    // Removes by value, so the body must equal the one recorded. From [A, B], withdrawing A leaves
    // [B] with its first_sent_at unchanged; withdrawing B then deletes the entry.
    sent.erase(std::remove(sent.begin(), sent.end(), body), sent.end());
    if (sent.empty())
      ex.del(kTable, "entity_type = ? AND entity_id = ?", {type, id});
    else
      ex.update(kTable, {{"sent_json", json(sent).dump()}}, "entity_type = ? AND entity_id = ?", {type, id});
  };
  auto writing = db->transaction(std::move(work));
  co_await writing;
}

engine::Task<void> SyncCreateAttempts::prune(std::string entityType) {
  auto db = db_;
  if (!db) co_return;
  // The table name is joined into the SQL text because a parameter cannot stand for an identifier,
  // so this check must come before the statement is built.
  platform::sqlite::requireIdentifier(entityType);
  auto pruning =
      db->rawExecute("DELETE FROM sync_create_attempts WHERE entity_type = ? AND entity_id NOT IN (SELECT id FROM " +
                         entityType + " WHERE server_id IS NULL)",
                     {entityType});
  co_await pruning;
}

}  // namespace hub::offline
