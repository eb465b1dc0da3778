#include "core/offline/entity_push.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "core/network/api_request_error.h"
#include "core/offline/child_server_ids.h"
#include "core/offline/local_owner.h"
#include "core/offline/offline_entities.h"
#include "core/offline/own_create_lookup.h"
#include "core/offline/sync_create_attempts.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_pull.h"

namespace hub::offline {

using engine::Task;
using nlohmann::json;
using platform::sqlite::Row;
using platform::sqlite::Rows;

RequestOptions idempotentCreateOptions(const Row& row) {
  RequestOptions options;
  const json& id = row["id"];
  options.headers.set("Idempotency-Key", id.is_string() ? id.get<std::string>() : id.dump());
  return options;
}

Task<void> recoverInterruptedRows(SyncPass& pass, std::string table) {
  auto reset = pass.db->rawExecute("UPDATE " + table +
                                   " SET sync_status = CASE WHEN server_id IS NULL THEN 'pending' ELSE 'modified' END"
                                   " WHERE sync_status = 'syncing'");
  co_await reset;
}

namespace {

bool isDeletedRow(const Row& r) { return !r.value("deleted_at", json()).is_null(); }

// The parent's server id (null: the parent has none yet).
Task<json> parentServerIdOf(SyncPass& pass, const OfflineParent& parent, const Row& r) {
  json id = parent.serverIdColumn.empty() ? json() : r.value(parent.serverIdColumn, json());
  if (isBlank(id) && !parent.localIdColumn.empty() && !isBlank(r.value(parent.localIdColumn, json()))) {
    auto read = pass.db->query(
        parent.table,
        {.columns = {"server_id"}, .where = "id = ?", .whereArgs = {r[parent.localIdColumn]}, .limit = 1});
    Rows found = co_await read;
    if (!found.empty()) id = found[0]["server_id"];
  }
  co_return isBlank(id) ? json() : id;
}

Task<ApiResponse> sendRequest(SyncPass& pass, const char* method, std::string path, json body, RequestOptions options) {
  if (std::strcmp(method, "PATCH") == 0) {
    auto patch = pass.client->patch(std::move(path), std::move(body));
    co_return co_await patch;
  }
  if (std::strcmp(method, "PUT") == 0) {
    auto put = pass.client->put(std::move(path), std::move(body));
    co_return co_await put;
  }
  auto post = pass.client->post(std::move(path), std::move(body), {}, std::move(options));
  co_return co_await post;
}

// A create sent as POST makes a record whose id and version the answer
// gives; one sent as PUT (a parent's fixed sub-resource) names no record.
// `status` is what an unchanged row becomes ("modified": a record adopted
// from an earlier attempt holds less than the row does now).
Task<void> settleCreate(SyncPass& pass, RowPush& push, const OfflineEntity& entity, const TakenRow& t,
                        const OfflineRequest& request, const ApiResponse& answer, const char* status = "synced") {
  const OfflinePush& p = entity.push;
  if (std::strcmp(request.method, "POST") != 0) {
    auto settle = push.settleAccepted(t);
    co_await settle;
    co_return;
  }
  const json& a = answerObject(answer);
  json id = p.integerId ? json(answerIntegerId(answer)) : a.value("id", json());
  Row keep = {{"server_id", id}};
  if (p.storesVersion) keep["server_version"] = answerVersion(answer, 1);
  Row columns = p.extraOnCreate;
  if (!p.answerColumn.empty()) columns[p.answerColumn] = answer.data.dump();
  RowPush::Settlement created = RowPush::accepted(t, std::move(keep), std::move(columns));
  created.status = status;
  // The parent's id and its children's links land together: a process
  // stopped after one of the two would strand the children. What the
  // attempts sent is no longer needed once the row holds its id.
  created.alsoWrite = [&entity, localId = t.row["id"], id](platform::sqlite::SqlExecutor& ex) {
    if (!entity.children.empty()) handServerIdToChildren(ex, entity, localId, id);
    if (entity.push.findCreate) SyncCreateAttempts::forget(ex, entity.table, localId);
  };
  std::vector<RowPush::Settlement> one;
  one.push_back(std::move(created));
  auto settle = push.settle(std::move(one));
  co_await settle;
}

// The server's record of a create that may have reached it, or none.
// `sent` holds what each attempt sent, the current body last; a record
// another local row already holds is not this row's.
Task<std::optional<FoundCreate>> findOwnCreate(SyncPass& pass, const OfflineEntity& entity, const PushTarget& target,
                                               std::vector<json> sent, std::int64_t since) {
  const OfflineCreateLookup& lookup = *entity.push.findCreate;
  auto db = pass.db;
  const std::string table = entity.table;
  auto heldByAnotherRow = [db, table](const json& record) -> Task<bool> {
    std::string where = "server_id = ?";
    platform::sqlite::Args args = {record["id"]};
    LocalOwner::restrict(where, args);
    auto held = db->query(table, {.columns = {"id"}, .where = where, .whereArgs = args, .limit = 1});
    Rows holders = co_await held;
    co_return !holders.empty();
  };
  auto finding = findCreatedRecord(*pass.client, lookup.listPath(target), lookup, pass.owner, std::move(sent), since,
                                   heldByAnotherRow);
  co_return co_await finding;
}

using Attempts = std::map<std::string, CreateAttempt>;

std::string localIdText(const Row& r) { return r["id"].is_string() ? r["id"].get<std::string>() : r["id"].dump(); }

// The server id of a deleted row that never learnt one although its create
// may have reached the server: the record that create made, when the
// lookup finds it (0: none). Deleting the row alone would leave that
// record to come back with the next pull.
Task<std::int64_t> createdRecordOfDeletedRow(SyncPass& pass, const OfflineEntity& entity, const TakenRow& t,
                                             const json& parentId, const Attempts& attempts) {
  const Row& r = t.row;
  const OfflinePush& p = entity.push;
  if (!p.findCreate || !p.create || !isBlank(r["server_id"])) co_return 0;
  auto attempt = attempts.find(localIdText(r));
  if (attempt == attempts.end() || attempt->second.sent.empty()) co_return 0;
  const PushTarget target{r, 0, isBlank(parentId) ? 0 : storedServerId(parentId)};
  const std::int64_t since =
      (attempt->second.firstSentAt > 0 ? attempt->second.firstSentAt : 0) - kOwnCreateClockSkewMillis;
  auto looking = findOwnCreate(pass, entity, target, attempt->second.sent, since);
  std::optional<FoundCreate> found = co_await looking;
  if (!found) co_return 0;
  co_return storedServerId(found->record["id"]);
}

// A row deleted here: gone from the server (when it ever got there), then
// from the table. A 404 means the server's record is gone already (an
// earlier DELETE went through and its answer or the local delete was lost),
// which is the outcome asked for.
Task<void> deleteEverywhere(SyncPass& pass, const OfflineEntity& entity, const TakenRow& t, json parentId,
                            const Attempts& attempts) {
  const Row& r = t.row;
  std::int64_t serverId = isBlank(r["server_id"]) ? 0 : storedServerId(r["server_id"]);
  if (!serverId) {
    auto looking = createdRecordOfDeletedRow(pass, entity, t, parentId, attempts);
    serverId = co_await looking;
  }
  if (serverId) {
    const PushTarget target{r, serverId, isBlank(parentId) ? 0 : storedServerId(parentId)};
    try {
      auto del = pass.client->del(entity.push.remove(target));
      co_await del;
    } catch (const ApiRequestError& e) {
      if (e.statusCode() != 404) throw;
    }
  }
  auto gone = pass.db->del(entity.table, "id = ?", {r["id"]});
  co_await gone;
}

// A create answered with a refusal was not stored; a conflict (409) may
// say the record exists already.
bool storedNothing(int status) { return status >= 400 && status < 500 && status != 409; }

Task<void> sendRow(SyncPass& pass, RowPush& push, const OfflineEntity& entity, const TakenRow& t, json parentId,
                   const Attempts& attempts) {
  const Row& r = t.row;
  const OfflinePush& p = entity.push;
  if (p.remove && isDeletedRow(r)) {
    auto deleting = deleteEverywhere(pass, entity, t, parentId, attempts);
    co_await deleting;
    co_return;
  }
  const bool creating = isBlank(r["server_id"]) || !p.update;
  if (p.marksSyncing == MarksSyncing::always || (p.marksSyncing == MarksSyncing::createsOnly && creating)) {
    auto syncing = push.markSyncing(t);
    co_await syncing;
  }
  const PushTarget target{r, creating ? 0 : storedServerId(r["server_id"]),
                          isBlank(parentId) ? 0 : storedServerId(parentId)};
  const OfflineRequest& request = creating ? *p.create : *p.update;
  json body = request.body(r);
  if (creating && p.prepareCreate) {
    auto preparing = p.prepareCreate(pass, r, std::move(body));
    body = co_await preparing;
  }
  const bool post = std::strcmp(request.method, "POST") == 0;
  const bool lookedUp = creating && post && p.findCreate;
  if (lookedUp) {
    auto attempt = attempts.find(localIdText(r));
    const bool recorded = attempt != attempts.end();
    // A row that failed before this kept its attempts (a file of an earlier
    // build) is looked up unless the server refused it outright.
    const bool mayHaveReached =
        recorded || t.status == "syncing" || (t.attemptedBefore && t.status != "error" && t.refusals == 0);
    if (mayHaveReached) {
      std::vector<json> sent = recorded ? attempt->second.sent : std::vector<json>{};
      sent.erase(std::remove(sent.begin(), sent.end(), body), sent.end());
      sent.push_back(body);
      const json made = r.value("created_at", json());
      const std::int64_t first = recorded && attempt->second.firstSentAt > 0 ? attempt->second.firstSentAt
                                 : made.is_number_integer()                  ? made.get<std::int64_t>()
                                                                             : 0;
      auto looking = findOwnCreate(pass, entity, target, std::move(sent), first - kOwnCreateClockSkewMillis);
      std::optional<FoundCreate> found = co_await looking;
      if (found) {
        ApiResponse adopted;
        adopted.data = std::move(found->record);
        // A row edited after the attempt that made the record sends its edit next.
        const char* status = found->holdsCurrent || !p.update ? "synced" : "modified";
        auto settle = settleCreate(pass, push, entity, t, request, adopted, status);
        co_await settle;
        co_return;
      }
    }
    // Known before the request goes: whatever becomes of its answer, the
    // next attempt looks for what this one sent.
    auto noting = SyncCreateAttempts(pass.db).record(entity.table, r["id"], body);
    co_await noting;
  }
  json sent = lookedUp ? body : json();
  auto sending = sendRequest(pass, request.method, request.path(target), std::move(body),
                             creating && post ? idempotentCreateOptions(r) : RequestOptions{});
  ApiResponse answer;
  std::exception_ptr failed;
  bool refused = false;
  try {
    answer = co_await sending;
  } catch (const ApiRequestError& e) {
    failed = std::current_exception();
    refused = storedNothing(e.statusCode());
  } catch (...) {
    failed = std::current_exception();
  }
  if (failed) {
    if (lookedUp && refused) {
      auto withdrawing = SyncCreateAttempts(pass.db).withdraw(entity.table, r["id"], std::move(sent));
      co_await withdrawing;
    }
    std::rethrow_exception(failed);
  }
  if (creating) {
    auto settle = settleCreate(pass, push, entity, t, request, answer);
    co_await settle;
    co_return;
  }
  Row columns;
  if (!p.answerColumn.empty()) columns[p.answerColumn] = answerObject(answer).dump();
  auto settle = push.settleAccepted(t, {}, std::move(columns));
  co_await settle;
}

Task<void> runSweep(SyncPass& pass, const OfflineEntity& entity, const OfflineSweep& sweep, bool deletions) {
  RowPush push(pass, entity.table);
  // Where creates are looked up, rows an interrupted pass left "syncing" are
  // taken as they are (recoverInterruptedRows skips them), so the lookup
  // knows their request may have gone.
  std::vector<std::string> statuses = sweep.statuses;
  // In the order they were written, as when they were all "pending".
  std::string order;
  if (entity.push.findCreate && !deletions) {
    statuses.push_back("syncing");
    order = "rowid ASC";
  }
  auto taking = push.take(std::move(statuses), sweep.where, sweep.retryErrors, order);
  auto rows = co_await taking;
  // Deleted rows need them too: one whose create may have gone is looked up.
  Attempts attempts;
  if (entity.push.findCreate) {
    auto reading = SyncCreateAttempts(pass.db).entries(entity.table);
    attempts = co_await reading;
  }
  int done = 0;
  for (auto& t : rows) {
    if (pass.stopped()) co_return;
    if (sweep.reportsProgress) pass.report(entity.table.c_str(), done++, static_cast<int>(rows.size()));
    json parentId;
    if (entity.parent) {
      auto resolving = parentServerIdOf(pass, *entity.parent, t.row);
      parentId = co_await resolving;
      if (parentId.is_null()) continue;  // waits for its parent
    }
    const bool deleting = deletions || (entity.push.remove && isDeletedRow(t.row));
    auto attempt = uploadGuarded(pass, push, t, sweep.onFailure, deleting ? "delete" : "sync", [&] {
      return deletions ? deleteEverywhere(pass, entity, t, parentId, attempts)
                       : sendRow(pass, push, entity, t, parentId, attempts);
    });
    co_await attempt;
  }
}

// Rows of a created-once entity that hold their server id were delivered;
// whatever marked them for the push has nothing the server would take.
Task<void> settleDelivered(SyncPass& pass, const OfflineEntity& entity) {
  auto settle = pass.db->update(
      entity.table, {{"sync_status", "synced"}},
      "sync_status IN ('pending', 'modified', 'error') AND server_id IS NOT NULL AND deleted_at IS NULL");
  co_await settle;
}

}  // namespace

Task<void> pushOfflineEntity(SyncPass& pass, const OfflineEntity& entity) {
  const OfflinePush& p = entity.push;
  if (p.custom) {
    auto own = p.custom(pass);
    co_await own;
    co_return;
  }
  if (!p.create) co_return;
  if (p.deliveredOnce) {
    auto settle = settleDelivered(pass, entity);
    co_await settle;
  }
  if (p.findCreate) {
    auto pruning = SyncCreateAttempts(pass.db).prune(entity.table);
    co_await pruning;
  }
  auto linking = linkStrandedChildren(pass, entity);
  co_await linking;
  auto changes = runSweep(pass, entity, p.changes, false);
  co_await changes;
  if (p.deletions) {
    auto deletions = runSweep(pass, entity, *p.deletions, true);
    co_await deletions;
  }
}

}  // namespace hub::offline
