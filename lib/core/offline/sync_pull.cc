#include "core/offline/sync_pull.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "core/offline/local_owner.h"
#include "core/offline/merge_decision.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_steps.h"
#include "engine/async/clock.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

using engine::Task;
using nlohmann::json;
using platform::DateTime;
using platform::sqlite::Row;
using platform::sqlite::Rows;

namespace {

std::int64_t nowMillis() { return engine::Clock::current().nowMillis(); }

const std::map<std::string, std::string>& entityPaths() {
  static const std::map<std::string, std::string> paths = {{"farms", "/farmers/farms"},
                                                           {"products", "/marketplace/products"},
                                                           {"messages", "/chat/rooms"},
                                                           {"knowledge_requests", "/knowledge/requests"},
                                                           {"collaborations", "/collaborations"}};
  return paths;
}

const std::vector<const char*>& copiedFields(const std::string& table) {
  static const std::map<std::string, std::vector<const char*>> fields = {
      {"farms", {"name", "description", "location", "latitude", "longitude", "total_area", "farm_type", "status", "logo_url"}},
      {"products", {"name", "description", "price_per_unit", "quantity_available", "unit", "min_order_quantity", "farm_id", "status"}},
      {"knowledge_requests", {"title", "description", "category_id", "status"}},
      {"collaborations", {"name", "purpose", "status", "distribution_mode", "currency"}}};
  static const std::vector<const char*> none;
  auto it = fields.find(table);
  return it == fields.end() ? none : it->second;
}

void copyEntityFields(const std::string& table, const json& record, Row& row) {
  for (const char* f : copiedFields(table))
    if (record.contains(f)) row[f] = record[f];
}

std::string utcIso(std::int64_t millis) { return DateTime::fromMillisecondsSinceEpoch(millis, true).toIso8601(); }

json itemsOf(const json& body) {
  if (!body.is_object()) throw UnexpectedAnswer("Unexpected response from server");
  json items = body.value("items", json());
  if (items.is_null()) return json::array();
  if (!items.is_array()) throw UnexpectedAnswer("Unexpected response from server");
  return items;
}

std::optional<std::int64_t> totalOf(const json& body) {
  json total = body.value("total", json());
  if (total.is_number_integer()) return total.get<std::int64_t>();
  return std::nullopt;
}

std::string dailyLogMarkKey(const std::string& farmServerId) { return "daily_farm_logs:" + farmServerId; }

}  // namespace

QueryParameters buildDailyLogSyncParams(std::optional<std::int64_t> mark, int page, std::int64_t windowStartMillis) {
  QueryParameters q = {{"page", std::to_string(page)}, {"page_size", "100"}};
  if (mark)
    q.emplace_back("updated_since", utcIso(*mark));
  else
    q.emplace_back("start_date", utcIso(windowStartMillis));
  return q;
}

std::int64_t serverTimeOf(const json& record) {
  json v = record.value("updated_at", json());
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_null()) return 0;
  if (v.is_string()) {
    auto parsed = DateTime::parseIso(v.get<std::string>());
    if (!parsed) throw UnexpectedAnswer("Invalid updated_at: " + v.get<std::string>());
    return parsed->millisecondsSinceEpoch();
  }
  throw UnexpectedAnswer("Invalid updated_at");
}

namespace {

// A server record checked and read on the loop thread, ready for the worker.
struct PreparedRecord {
  json record;
  json serverId;
  std::int64_t serverTime = 0;
  std::string newLocalId;  // used only when no local row has its id
};

// The current time in microseconds, never the same twice in this process:
// a page of records merged within one millisecond still gets distinct ids.
std::string nextMergedRowId() {
  static std::int64_t last = 0;
  last = std::max(last + 1, nowMillis() * 1000);
  return std::to_string(last);
}

// Who the merged rows belong to, taken on the loop thread (LocalOwner is not
// for the worker).
struct MergeOwner {
  std::string where;  // "server_id = ?" joined with the owner's condition
  platform::sqlite::Args args;
  platform::sqlite::Value stamp;
};

MergeOwner currentMergeOwner() {
  MergeOwner owner{.where = "server_id = ?"};
  LocalOwner::restrict(owner.where, owner.args);
  Row stamped;
  LocalOwner::stamp(stamped);
  owner.stamp = stamped[LocalOwner::kColumn];
  return owner;
}

// The conflict rule for one record, on the worker inside the page's
// transaction: the row read and the write it decides are one step, so no
// local edit can come between them.
void mergeOnWorker(platform::sqlite::SqlExecutor& ex, const std::string& table, const MergeOwner& owner,
                   const PreparedRecord& p) {
  platform::sqlite::Args args = {p.serverId};
  args.insert(args.end(), owner.args.begin(), owner.args.end());
  Rows found = ex.query(table, {.columns = {"id", "sync_status", "updated_at", "server_version"},
                                .where = owner.where,
                                .whereArgs = args,
                                .limit = 1});
  std::optional<std::string> status;
  std::int64_t localTime = 0;
  if (!found.empty()) {
    status = found[0].value("sync_status", "");
    if (found[0]["updated_at"].is_number_integer()) localTime = found[0]["updated_at"].get<std::int64_t>();
  }
  const json version = p.record.value("version", json());
  switch (decideMerge(status, localTime, p.serverTime)) {
    case MergeDecision::keep:
      return;
    case MergeDecision::insert: {
      Row row = {{"id", p.newLocalId},
                 {"server_id", p.serverId},
                 {"sync_status", "synced"},
                 {"local_version", 1},
                 {"server_version", version.is_null() ? json(1) : version},
                 {"created_at", p.serverTime},
                 {"updated_at", p.serverTime},
                 {LocalOwner::kColumn, owner.stamp}};
      copyEntityFields(table, p.record, row);
      ex.insert(table, row);
      return;
    }
    case MergeDecision::conflict:
      ex.update(table, {{"sync_status", "conflict"}, {"conflict_data", p.record.dump()}}, "id = ?", {found[0]["id"]});
      return;
    case MergeDecision::overwrite: {
      Row row = {{"sync_status", "synced"},
                 {"server_version", version.is_null() ? found[0].value("server_version", json()) : version},
                 {"updated_at", p.serverTime}};
      copyEntityFields(table, p.record, row);
      ex.update(table, row, "id = ?", {found[0]["id"]});
      return;
    }
  }
}

}  // namespace

Task<void> mergeRecordsFromServer(SyncPass& pass, std::string table, std::vector<json> records) {
  auto db = pass.db;
  if (!db) co_return;
  // A record that cannot be read ends the merge there: the ones before it
  // are stored, it and the ones after it are not.
  std::vector<PreparedRecord> ready;
  std::exception_ptr failure;
  try {
    for (auto& record : records) {
      if (!record.is_object()) throw UnexpectedAnswer("Unexpected record from server");
      PreparedRecord p;
      p.serverId = record.value("id", json());
      p.serverTime = serverTimeOf(record);
      p.newLocalId = nextMergedRowId();
      p.record = std::move(record);
      ready.push_back(std::move(p));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!ready.empty()) {
    auto work = [table, owner = currentMergeOwner(), ready = std::move(ready)](platform::sqlite::SqlExecutor& ex) {
      std::exception_ptr stored;
      for (const auto& p : ready) {
        try {
          mergeOnWorker(ex, table, owner, p);
        } catch (...) {
          stored = std::current_exception();
          break;
        }
      }
      return stored;
    };
    auto writing = db->transaction(std::move(work));
    std::exception_ptr stored = co_await writing;
    if (stored) failure = stored;
  }
  if (failure) std::rethrow_exception(failure);
}

Task<void> mergeFromServer(SyncPass& pass, std::string table, json record) {
  std::vector<json> one;
  one.push_back(std::move(record));
  auto merge = mergeRecordsFromServer(pass, std::move(table), std::move(one));
  co_await merge;
}

Task<void> pullChanges(SyncPass& pass, std::string entityType) {
  if (!pass.db || !pass.client) co_return;
  auto path = entityPaths().find(entityType);
  if (path == entityPaths().end()) co_return;
  const std::int64_t started = nowMillis();
  std::exception_ptr e;
  try {
    auto markRead = pass.book.lastSyncTimestamp(entityType);
    auto mark = co_await markRead;
    QueryParameters query;
    if (mark) query.emplace_back("updated_since", std::to_string(*mark));
    size_t firstPage = 0;
    size_t received = 0;
    for (int page = 1;; ++page) {
      QueryParameters q = query;
      if (page > 1) {
        q.emplace_back("page", std::to_string(page));
        q.emplace_back("page_size", std::to_string(firstPage));
      }
      auto get = pass.client->get(path->second, q);
      ApiResponse answer = co_await get;
      json items = itemsOf(answer.data);
      if (pass.stopped()) co_return;
      const size_t count = items.size();
      auto total = totalOf(answer.data);
      // The step's name is the static key: progress values outlive the pass.
      pass.report(path->first.c_str(), static_cast<int>(received),
                  static_cast<int>(total.value_or(static_cast<std::int64_t>(received + count))));
      auto merge = mergeRecordsFromServer(pass, entityType, std::vector<json>(std::make_move_iterator(items.begin()),
                                                                              std::make_move_iterator(items.end())));
      co_await merge;
      if (page == 1) firstPage = count;
      received += count;
      if (count == 0 || firstPage == 0 || !total || received >= static_cast<size_t>(*total)) break;
    }
    auto moved = pass.book.updateLastSyncTimestamp(entityType, started - kSyncMarkMarginMillis);
    co_await moved;
  } catch (...) {
    e = std::current_exception();
  }
  if (e) {
    auto log = pass.book.logSyncError(entityType, "all", "pull", failureText(e));
    co_await log;
  }
}

Task<void> pullDailyLogsOfFarm(SyncPass& pass, std::string farmServerId, std::optional<std::int64_t> mark) {
  const std::int64_t windowStart = nowMillis() - kDailyLogWindowMillis;
  for (int page = 1;; ++page) {
    if (pass.stopped()) co_return;
    auto get = pass.client->get("/farmers/farms/" + farmServerId + "/daily-logs",
                                buildDailyLogSyncParams(mark, page, windowStart));
    ApiResponse answer = co_await get;
    json items = itemsOf(answer.data);
    if (items.empty()) co_return;
    if (pass.caches.upsertDailyLogs) {
      auto store = pass.caches.upsertDailyLogs(items);
      co_await store;
    }
    const std::int64_t total = totalOf(answer.data).value_or(static_cast<std::int64_t>(items.size()));
    if (static_cast<std::int64_t>(page) * 100 >= total) co_return;
  }
}

namespace {

Task<void> pullDailyFarmLogs(SyncPass& pass) {
  if (!pass.db || !pass.client) co_return;
  std::string where = "server_id IS NOT NULL AND deleted_at IS NULL";
  platform::sqlite::Args args;
  LocalOwner::restrict(where, args);
  auto farmsRead = pass.db->query("farms", {.columns = {"server_id"}, .where = where, .whereArgs = args});
  Rows farms = co_await farmsRead;
  int done = 0;
  for (const auto& f : farms) {
    if (pass.stopped()) co_return;
    pass.report("daily_farm_logs", done++, static_cast<int>(farms.size()));
    const std::string farm = f["server_id"].is_number_integer() ? std::to_string(f["server_id"].get<std::int64_t>())
                                                                 : f["server_id"].dump();
    const std::int64_t started = nowMillis();
    std::exception_ptr e;
    try {
      auto markRead = pass.book.lastSyncTimestamp(dailyLogMarkKey(farm));
      auto mark = co_await markRead;
      auto pull = pullDailyLogsOfFarm(pass, farm, mark);
      co_await pull;
      // Each farm keeps its own mark: a farm whose pull failed asks again
      // from its old mark next time.
      auto moved = pass.book.updateLastSyncTimestamp(dailyLogMarkKey(farm), started - kSyncMarkMarginMillis);
      co_await moved;
    } catch (...) {
      e = std::current_exception();
    }
    if (e) {
      auto log = pass.book.logSyncError("daily_farm_logs", farm, "pull", failureText(e));
      co_await log;
    }
  }
}

Task<void> pullPriceBoardCache(SyncPass& pass) {
  if (!pass.client || !pass.caches.replacePriceBoard) co_return;
  const std::int64_t started = nowMillis();
  try {
    auto get = pass.client->get("/market-intelligence/prices", {{"page", "1"}, {"page_size", "50"}});
    ApiResponse answer = co_await get;
    auto replace = pass.caches.replacePriceBoard(answer.data);
    co_await replace;
    auto moved = pass.book.updateLastSyncTimestamp("price_board_cache", started - kSyncMarkMarginMillis);
    co_await moved;
  } catch (...) {
  }
}

Task<void> pullCrmLeads(SyncPass& pass) {
  if (!pass.client || !pass.caches.upsertCrmLead) co_return;
  const std::int64_t started = nowMillis();
  try {
    auto markRead = pass.book.lastSyncTimestamp("crm_leads");
    auto mark = co_await markRead;
    for (int page = 1;; ++page) {
      QueryParameters q = {{"page", std::to_string(page)}, {"page_size", "100"}};
      if (mark) q.emplace_back("updated_since", utcIso(*mark));
      auto get = pass.client->get("/crm/leads", q);
      ApiResponse answer = co_await get;
      json items = itemsOf(answer.data);
      for (const auto& item : items) {
        auto upsert = pass.caches.upsertCrmLead(item);
        co_await upsert;
      }
      auto total = totalOf(answer.data);
      if (items.empty() || !total || static_cast<std::int64_t>(page) * 100 >= *total) break;
    }
    auto moved = pass.book.updateLastSyncTimestamp("crm_leads", started - kSyncMarkMarginMillis);
    co_await moved;
  } catch (...) {
  }
}

}  // namespace

Task<void> pullServerChanges(SyncPass& pass) {
  if (!pass.db || !pass.client) co_return;
  auto farms = pullChanges(pass, "farms");
  co_await farms;
  auto logs = pullDailyFarmLogs(pass);
  co_await logs;
  auto products = pullChanges(pass, "products");
  co_await products;
  auto prices = pullPriceBoardCache(pass);
  co_await prices;
  auto leads = pullCrmLeads(pass);
  co_await leads;
}

}  // namespace hub::offline
