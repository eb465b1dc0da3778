/*
 * Keeps, for each create key, the idempotency key, the time of the first attempt and the distinct
 * bodies sent. Each operation has two branches that follow the same rules: a process-wide map when
 * there is no database, the table otherwise. record() adds a body before its request goes out,
 * find() reads the entry back for the next attempt, withdraw() takes one body out and forget()
 * drops the whole entry. In the table the bodies are one JSON array as text.
 */
#include "core/offline/online_create_attempts.h"

#include <algorithm>
#include <map>

#include "engine/async/clock.h"
#include "platform/json/nesting_limited_parse.h"

namespace hub::offline {

using nlohmann::json;

namespace {

// Anything but text holding a JSON array reads as no bodies, so a damaged value does not make the
// read throw.
std::vector<json> storedSentBodies(const json& stored) {
  std::vector<json> out;
  if (!stored.is_string()) return out;
  const json parsed = platform::tryParseJson(stored.get<std::string>()).value_or(json());
  if (!parsed.is_array()) return out;
  for (const auto& body : parsed) out.push_back(body);
  return out;
}

// The entries of a run without a local database.
std::map<std::string, OnlineCreateAttempt>& inMemory() {
  // Static, so all instances without a database share these entries and a new instance still finds
  // what an earlier one recorded.
  static std::map<std::string, OnlineCreateAttempt> entries;
  return entries;
}

// A body equal to one already kept is not added again, and the time is set only while it is unset.
// Sending A at 1000, B at 3000 and A again at 5000 leaves the bodies A, B and the time 1000.
void addSent(OnlineCreateAttempt& a, json body, std::int64_t now) {
  if (std::find(a.sent.begin(), a.sent.end(), body) == a.sent.end()) a.sent.push_back(std::move(body));
  if (a.firstSentAt <= 0) a.firstSentAt = now;
}

}  // namespace

void OnlineCreateAttempts::createTable(platform::sqlite::SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS online_create_attempts (create_key TEXT PRIMARY KEY, idempotency_key TEXT NOT "
      "NULL, first_sent_at INTEGER NOT NULL, sent_json TEXT NOT NULL)");
}

engine::Task<std::optional<OnlineCreateAttempt>> OnlineCreateAttempts::find(std::string createKey) {
  auto db = db_;
  if (!db) {
    auto it = inMemory().find(createKey);
    co_return it == inMemory().end() ? std::nullopt : std::optional(it->second);
  }
  auto read = db->query(kTable, {.where = "create_key = ?", .whereArgs = {createKey}, .limit = 1});
  auto rows = co_await read;
  // An entry without a text idempotency key counts as none, since a retry could not repeat the
  // key.
  if (rows.empty() || !rows[0]["idempotency_key"].is_string()) co_return std::nullopt;
  OnlineCreateAttempt a;
  a.idempotencyKey = rows[0]["idempotency_key"].get<std::string>();
  if (rows[0]["first_sent_at"].is_number_integer()) a.firstSentAt = rows[0]["first_sent_at"].get<std::int64_t>();
  a.sent = storedSentBodies(rows[0]["sent_json"]);
  co_return a;
}

engine::Task<void> OnlineCreateAttempts::record(std::string createKey, std::string idempotencyKey, json body) {
  const std::int64_t now = engine::Clock::current().nowMillis();
  auto db = db_;
  if (!db) {
    auto& a = inMemory()[createKey];
    a.idempotencyKey = std::move(idempotencyKey);
    addSent(a, std::move(body), now);
    co_return;
  }
  // Reading the old bodies and writing the extended list share one transaction, so no other write
  // to the entry can come between them and lose a body. The values are moved into the lambda
  // because it runs after this statement.
  auto work = [key = std::move(createKey), idem = std::move(idempotencyKey), body = std::move(body),
               now](platform::sqlite::SqlExecutor& ex) {
    auto found = ex.query(
        kTable, {.columns = {"first_sent_at", "sent_json"}, .where = "create_key = ?", .whereArgs = {key}, .limit = 1});
    OnlineCreateAttempt a;
    if (!found.empty()) {
      a.sent = storedSentBodies(found[0]["sent_json"]);
      if (found[0]["first_sent_at"].is_number_integer()) a.firstSentAt = found[0]["first_sent_at"].get<std::int64_t>();
    }
    addSent(a, body, now);
    // On conflict first_sent_at is left out of the update, so a retry keeps the time of the first
    // attempt, from which a lookup has to start.
    ex.rawExecute(
        "INSERT INTO online_create_attempts (create_key, idempotency_key, first_sent_at, sent_json) VALUES (?, ?, ?, "
        "?) ON CONFLICT (create_key) DO UPDATE SET idempotency_key = excluded.idempotency_key, sent_json = "
        "excluded.sent_json",
        {key, idem, a.firstSentAt, json(a.sent).dump()});
  };
  auto writing = db->transaction(std::move(work));
  co_await writing;
}

// Removes the body equal to the one given and leaves the others, which may still have reached the
// server. With A and B kept, withdrawing B leaves A and its time; withdrawing A as well deletes
// the entry. An unknown key changes nothing.
engine::Task<void> OnlineCreateAttempts::withdraw(std::string createKey, json body) {
  auto db = db_;
  if (!db) {
    auto it = inMemory().find(createKey);
    if (it == inMemory().end()) co_return;
    auto& sent = it->second.sent;
    sent.erase(std::remove(sent.begin(), sent.end(), body), sent.end());
    if (sent.empty()) inMemory().erase(it);
    co_return;
  }
  auto work = [key = std::move(createKey), body = std::move(body)](platform::sqlite::SqlExecutor& ex) {
    auto found = ex.query(kTable, {.columns = {"sent_json"}, .where = "create_key = ?", .whereArgs = {key}});
    if (found.empty()) return;
    std::vector<json> sent = storedSentBodies(found[0]["sent_json"]);
    sent.erase(std::remove(sent.begin(), sent.end(), body), sent.end());
    if (sent.empty())
      ex.del(kTable, "create_key = ?", {key});
    else
      ex.update(kTable, {{"sent_json", json(sent).dump()}}, "create_key = ?", {key});
  };
  auto writing = db->transaction(std::move(work));
  co_await writing;
}

engine::Task<void> OnlineCreateAttempts::forget(std::string createKey) {
  auto db = db_;
  if (!db) {
    inMemory().erase(createKey);
    co_return;
  }
  auto removing = db->del(kTable, "create_key = ?", {createKey});
  co_await removing;
}

}  // namespace hub::offline
