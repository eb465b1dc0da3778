#include "core/offline/sync_pull.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "core/offline/local_owner.h"
#include "core/offline/merge_decision.h"
#include "core/offline/offline_entities.h"
#include "core/offline/own_create_lookup.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_steps.h"
#include "engine/async/clock.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

using engine::Task;
using nlohmann::json;
using platform::DateTime;
using platform::sqlite::PreparedStatement;
using platform::sqlite::Row;
using platform::sqlite::Rows;
using platform::sqlite::Value;

namespace {

std::int64_t clockMillis() { return engine::Clock::current().nowMillis(); }

// The generic pull of a declared entity; null for one that pulls its own way.
const OfflinePull* genericPullOf(const std::string& table) {
  const OfflineEntity* entity = findOfflineEntity(table);
  if (!entity || !entity->pull || entity->pull->custom) return nullptr;
  return &*entity->pull;
}

const std::vector<const char*>& copiedFields(const std::string& table) {
  static const std::vector<const char*> none;
  const OfflinePull* pull = genericPullOf(table);
  return pull ? pull->copiedFields : none;
}

}  // namespace

json pageItemsOf(const json& body) {
  if (!body.is_object()) throw UnexpectedAnswer("Unexpected response from server");
  json items = body.value("items", json());
  if (items.is_null()) return json::array();
  if (!items.is_array()) throw UnexpectedAnswer("Unexpected response from server");
  return items;
}

std::optional<std::int64_t> pageTotalOf(const json& body) {
  json total = body.value("total", json());
  if (total.is_number_integer()) return total.get<std::int64_t>();
  return std::nullopt;
}

void checkPullPageCap(int page, const std::string& path) {
  if (page >= kPullMaxPages)
    throw UnexpectedAnswer(path + ": still not complete after " + std::to_string(kPullMaxPages) + " pages");
}

std::string utcIso(std::int64_t millis) { return DateTime::fromMillisecondsSinceEpoch(millis, true).toIso8601(); }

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
  json serverTimeValue;    // the same, as bound
  std::string newLocalId;  // used only when no local row has its id
  // Maybe a local row's own create that its next push looks up and adopts:
  // not copied down as a row of its own.
  bool awaitsLookup = false;
};

// The current time in microseconds, never the same twice in this process:
// a page of records merged within one millisecond still gets distinct ids.
std::string nextMergedRowId() {
  static std::int64_t last = 0;
  last = std::max(last + 1, clockMillis() * 1000);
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

// The statements of one page's merge, prepared once for all its records:
// every record asks the same lookup, and only which of the copied fields it
// carries changes the insert or the update it may need. Each record's values
// are bound straight from the record, with no row of JSON or SQL text per
// record. Worker only, inside the page's transaction.
class PageMerge {
 public:
  PageMerge(platform::sqlite::SqlExecutor& ex, const std::string& table, const MergeOwner& owner)
      : ex_(ex), table_(table), owner_(owner), fields_(copiedFields(table)), lookup_(prepareLookup()) {}

  // The conflict rule for one record: the row read and the write it decides
  // are one step, so no local edit can come between them.
  void merge(const PreparedRecord& p) {
    lookup_.bind(1, p.serverId);
    const bool exists = lookup_.step();
    Value id, status, updatedAt, storedVersion;
    if (exists) {
      id = lookup_.column(0);
      status = lookup_.column(1);
      updatedAt = lookup_.column(2);
      storedVersion = lookup_.column(3);
    }
    lookup_.reset();
    std::optional<std::string> localStatus;
    std::int64_t localTime = 0;
    if (exists) {
      localStatus = status.get<std::string>();
      if (updatedAt.is_number_integer()) localTime = updatedAt.get<std::int64_t>();
    }
    const Value version = p.record.value("version", Value());
    switch (decideMerge(localStatus, localTime, p.serverTime)) {
      case MergeDecision::keep: return;
      case MergeDecision::insert: {
        if (p.awaitsLookup) return;
        const Value stored = version.is_null() ? Value(1) : version;
        const Value localId = p.newLocalId;
        write(inserts_, Write::insert, p.record, [&](Source source) -> const Value& {
          switch (source) {
            case Source::localId: return localId;
            case Source::serverId: return p.serverId;
            case Source::version: return stored;
            case Source::serverTime: return p.serverTimeValue;
            case Source::owner: return owner_.stamp;
            default: return constant(source);
          }
        });
        return;
      }
      case MergeDecision::conflict: {
        if (!conflict_) {
          auto s = platform::sqlite::buildUpdate(table_, {{"sync_status", "conflict"}, {"conflict_data", nullptr}},
                                                 "id = ?", {nullptr}, platform::sqlite::ConflictAlgorithm::Abort);
          conflict_.emplace(ex_.prepare(s.sql));
          conflict_->bindAll(s.args);
        }
        // Columns sort by name: conflict_data (1), sync_status (2), id (3).
        conflict_->bind(1, p.record.dump());
        conflict_->bind(2, "conflict");
        conflict_->bind(3, id);
        conflict_->step();
        conflict_->reset();
        return;
      }
      case MergeDecision::overwrite: {
        const Value stored = version.is_null() ? storedVersion : version;
        write(updates_, Write::update, p.record, [&](Source source) -> const Value& {
          switch (source) {
            case Source::localId: return id;
            case Source::version: return stored;
            case Source::serverTime: return p.serverTimeValue;
            default: return constant(source);
          }
        });
        return;
      }
    }
  }

 private:
  // Where a bound value comes from; a copied field k is kField + k.
  enum class Source : int { localId, serverId, synced, one, version, serverTime, owner, kField };
  enum class Write { insert, update };

  struct Shaped {
    PreparedStatement statement;
    std::vector<Source> sources;  // per parameter, in order
  };

  static const Value& constant(Source source) {
    static const Value synced = "synced", one = 1;
    return source == Source::synced ? synced : one;
  }

  PreparedStatement prepareLookup() {
    platform::sqlite::Args args = {nullptr};
    args.insert(args.end(), owner_.args.begin(), owner_.args.end());
    auto s = platform::sqlite::buildQuery(table_, {.columns = {"id", "sync_status", "updated_at", "server_version"},
                                                   .where = owner_.where,
                                                   .whereArgs = args,
                                                   .limit = 1});
    PreparedStatement statement = ex_.prepare(s.sql);
    statement.bindAll(s.args);
    return statement;
  }

  // The statement for a record carrying the copied fields in `present`,
  // made the first time that set is seen. The builders name each column
  // once; a template row whose values are sources tells which value each
  // parameter takes.
  Shaped& shaped(std::map<std::uint32_t, Shaped>& cache, Write kind, std::uint32_t present) {
    if (auto it = cache.find(present); it != cache.end()) return it->second;
    Row row;
    if (kind == Write::insert) {
      row = {{"id", int(Source::localId)},
             {"server_id", int(Source::serverId)},
             {"sync_status", int(Source::synced)},
             {"local_version", int(Source::one)},
             {"server_version", int(Source::version)},
             {"created_at", int(Source::serverTime)},
             {"updated_at", int(Source::serverTime)},
             {LocalOwner::kColumn, int(Source::owner)}};
    } else {
      row = {{"sync_status", int(Source::synced)},
             {"server_version", int(Source::version)},
             {"updated_at", int(Source::serverTime)}};
    }
    for (size_t k = 0; k < fields_.size(); ++k)
      if (present & (1u << k)) row[fields_[k]] = int(Source::kField) + int(k);
    auto s = kind == Write::insert
                 ? platform::sqlite::buildInsert(table_, row, platform::sqlite::ConflictAlgorithm::Abort)
                 : platform::sqlite::buildUpdate(table_, row, "id = ?", {int(Source::localId)},
                                                 platform::sqlite::ConflictAlgorithm::Abort);
    Shaped made{ex_.prepare(s.sql), {}};
    for (const auto& arg : s.args) made.sources.push_back(Source(arg.get<int>()));
    return cache.emplace(present, std::move(made)).first->second;
  }

  template <typename ValueOf>
  void write(std::map<std::uint32_t, Shaped>& cache, Write kind, const nlohmann::json& record, ValueOf valueOf) {
    std::uint32_t present = 0;
    std::vector<nlohmann::json::const_iterator> found(fields_.size(), record.end());
    for (size_t k = 0; k < fields_.size(); ++k) {
      found[k] = record.find(fields_[k]);
      if (found[k] != record.end()) present |= 1u << k;
    }
    Shaped& target = shaped(cache, kind, present);
    for (size_t i = 0; i < target.sources.size(); ++i) {
      const int source = int(target.sources[i]);
      const int k = source - int(Source::kField);
      target.statement.bind(int(i) + 1, k >= 0 ? *found[size_t(k)] : valueOf(target.sources[i]));
    }
    target.statement.step();
    target.statement.reset();
  }

  platform::sqlite::SqlExecutor& ex_;
  const std::string& table_;
  const MergeOwner& owner_;
  const std::vector<const char*>& fields_;
  PreparedStatement lookup_;
  std::map<std::uint32_t, Shaped> inserts_;
  std::map<std::uint32_t, Shaped> updates_;
  std::optional<PreparedStatement> conflict_;
};

}  // namespace

Task<void> mergeRecordsFromServer(SyncPass& pass, std::string table, std::vector<json> records) {
  auto db = pass.db;
  if (!db) co_return;
  // A record that cannot be read ends the merge there: the ones before it
  // are stored, it and the ones after it are not.
  std::vector<PreparedRecord> ready;
  std::exception_ptr failure;
  std::vector<bool> awaiting(records.size(), false);
  if (const OfflineEntity* entity = findOfflineEntity(table)) {
    auto checking = ownCreatesAwaitingLookup(pass, *entity, records);
    awaiting = co_await checking;
  }
  try {
    for (size_t i = 0; i < records.size(); ++i) {
      json& record = records[i];
      if (!record.is_object()) throw UnexpectedAnswer("Unexpected record from server");
      PreparedRecord p;
      p.serverId = record.value("id", json());
      p.serverTime = serverTimeOf(record);
      p.serverTimeValue = p.serverTime;
      p.newLocalId = nextMergedRowId();
      p.awaitsLookup = awaiting[i];
      p.record = std::move(record);
      ready.push_back(std::move(p));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!ready.empty()) {
    auto work = [table, owner = currentMergeOwner(), ready = std::move(ready)](platform::sqlite::SqlExecutor& ex) {
      std::exception_ptr stored;
      try {
        PageMerge page(ex, table, owner);
        for (const auto& p : ready) page.merge(p);
      } catch (...) {
        stored = std::current_exception();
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

Task<void> PulledRecords::add(std::vector<json> page) {
  if (held_.empty())
    held_ = std::move(page);
  else
    held_.insert(held_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
  if (held_.size() < kMergeRunRecords) co_return;
  auto merge = mergeHeld();
  co_await merge;
}

Task<void> PulledRecords::mergeHeld() {
  if (held_.empty()) co_return;
  // Records asked for with a session that has ended (a fenced pass, a
  // sign-out) are not the next owner's to keep.
  if (pass_.fenced() || (pass_.isSignedIn && !pass_.isSignedIn())) {
    held_.clear();
    co_return;
  }
  std::vector<json> run = std::move(held_);
  held_.clear();
  auto merge = mergeRecordsFromServer(pass_, table_, std::move(run));
  co_await merge;
}

Task<void> pullChanges(SyncPass& pass, std::string entityType) {
  if (!pass.db || !pass.client) co_return;
  const OfflineEntity* entity = findOfflineEntity(entityType);
  const OfflinePull* declared = genericPullOf(entityType);
  if (!declared) co_return;
  const std::int64_t started = clockMillis();
  PulledRecords pulled(pass, entityType);
  std::exception_ptr e;
  bool stopped = false;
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
      auto get = pass.client->get(declared->path, q);
      ApiResponse answer = co_await get;
      json items = pageItemsOf(answer.data);
      if (pass.stopped()) {
        stopped = true;
        break;
      }
      const size_t count = items.size();
      auto total = pageTotalOf(answer.data);
      // The step's name is the static key: progress values outlive the pass.
      pass.report(entity->table.c_str(), static_cast<int>(received),
                  static_cast<int>(total.value_or(static_cast<std::int64_t>(received + count))));
      auto add =
          pulled.add(std::vector<json>(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())));
      co_await add;
      if (page == 1) firstPage = count;
      received += count;
      if (count == 0 || firstPage == 0 || !total || received >= static_cast<size_t>(*total)) break;
      checkPullPageCap(page, declared->path);
    }
    auto merge = pulled.mergeHeld();
    co_await merge;
    if (stopped) co_return;
    auto moved = pass.book.updateLastSyncTimestamp(entityType, started - kSyncMarkMarginMillis);
    co_await moved;
  } catch (...) {
    e = std::current_exception();
  }
  if (!e) co_return;
  // The pages that came before the failure are kept; the mark stays, so the
  // next pull asks for them again.
  try {
    auto merge = pulled.mergeHeld();
    co_await merge;
  } catch (...) {
  }
  auto log = pass.book.logSyncError(entityType, "all", "pull", failureText(e));
  co_await log;
}

Task<void> pullServerChanges(SyncPass& pass) {
  if (!pass.db || !pass.client) co_return;
  for (const OfflineEntity* entity : offlineEntities()) {
    if (!entity->pull || !entity->pull->everyPass) continue;
    if (entity->pull->custom) {
      auto own = entity->pull->custom(pass);
      co_await own;
    } else {
      auto pull = pullChanges(pass, entity->table);
      co_await pull;
    }
  }
  for (const OfflineReadCache* cache : offlineReadCaches()) {
    if (!cache->refresh) continue;
    auto refresh = cache->refresh(pass);
    co_await refresh;
  }
}

}  // namespace hub::offline
