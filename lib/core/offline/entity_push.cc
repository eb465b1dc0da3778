#include "core/offline/entity_push.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/network/api_request_error.h"
#include "core/offline/child_server_ids.h"
#include "core/offline/local_owner.h"
#include "core/offline/offline_entities.h"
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

// A row deleted here: gone from the server (when it ever got there), then
// from the table. A 404 means the server's record is gone already (an
// earlier DELETE went through and its answer or the local delete was lost),
// which is the outcome asked for.
Task<void> deleteEverywhere(SyncPass& pass, const OfflineEntity& entity, const TakenRow& t, json parentId) {
  const Row& r = t.row;
  if (!isBlank(r["server_id"])) {
    const PushTarget target{r, storedServerId(r["server_id"]), isBlank(parentId) ? 0 : storedServerId(parentId)};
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

// A create sent as POST makes a record whose id and version the answer
// gives; one sent as PUT (a parent's fixed sub-resource) names no record.
Task<void> settleCreate(SyncPass& pass, RowPush& push, const OfflineEntity& entity, const TakenRow& t,
                        const OfflineRequest& request, const ApiResponse& answer) {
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
  if (!entity.children.empty()) {
    // The parent's id and its children's links land together: a process
    // stopped after one of the two would strand the children.
    created.alsoWrite = [&entity, localId = t.row["id"], id](platform::sqlite::SqlExecutor& ex) {
      handServerIdToChildren(ex, entity, localId, id);
    };
  }
  std::vector<RowPush::Settlement> one;
  one.push_back(std::move(created));
  auto settle = push.settle(std::move(one));
  co_await settle;
}

// Pages of the account's list read for one lookup at most.
constexpr int kCreateLookupPages = 10;

// Whether a server record is the create that sent `sent`: it holds every
// value sent (a value sent as null: none).
bool holdsEverySentValue(const json& record, const json& sent) {
  for (const auto& [key, value] : sent.items())
    if (record.value(key, json()) != value) return false;
  return true;
}

// The server's record of a create that may have reached it, or none. A
// record another local row already holds is not this row's.
Task<std::optional<json>> findOwnCreate(SyncPass& pass, const OfflineEntity& entity, const PushTarget& target,
                                        const json& sent) {
  const json made = target.row.value("created_at", json());
  const std::int64_t since =
      std::max<std::int64_t>(0, (made.is_number_integer() ? made.get<std::int64_t>() : 0) - kSyncMarkMarginMillis);
  const std::string path = entity.push.findCreate->listPath(target);
  size_t received = 0;
  for (int page = 1; page <= kCreateLookupPages; ++page) {
    auto get = pass.client->get(
        path, {{"updated_since", std::to_string(since)}, {"page", std::to_string(page)}, {"page_size", "100"}});
    ApiResponse answer = co_await get;
    const json& body = answerObject(answer);
    const json items = body.value("items", json::array());
    if (!items.is_array()) throw UnexpectedAnswer("Unexpected response from server");
    for (const auto& item : items) {
      if (!item.is_object() || item.value("id", json()).is_null() || !holdsEverySentValue(item, sent)) continue;
      std::string where = "server_id = ?";
      platform::sqlite::Args args = {item["id"]};
      LocalOwner::restrict(where, args);
      auto held = pass.db->query(entity.table, {.columns = {"id"}, .where = where, .whereArgs = args, .limit = 1});
      Rows holders = co_await held;
      if (holders.empty()) co_return item;
    }
    received += items.size();
    const json total = body.value("total", json());
    if (items.empty() || !total.is_number_integer() || received >= total.get<std::size_t>()) break;
  }
  co_return std::nullopt;
}

Task<void> sendRow(SyncPass& pass, RowPush& push, const OfflineEntity& entity, const TakenRow& t, json parentId) {
  const Row& r = t.row;
  const OfflinePush& p = entity.push;
  if (p.remove && isDeletedRow(r)) {
    auto deleting = deleteEverywhere(pass, entity, t, parentId);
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
  if (creating && post && p.findCreate && (t.attemptedBefore || t.status == "syncing")) {
    auto looking = findOwnCreate(pass, entity, target, body);
    std::optional<json> found = co_await looking;
    if (found) {
      ApiResponse adopted;
      adopted.data = std::move(*found);
      auto settle = settleCreate(pass, push, entity, t, request, adopted);
      co_await settle;
      co_return;
    }
  }
  auto sending = sendRequest(pass, request.method, request.path(target), std::move(body),
                             creating && post ? idempotentCreateOptions(r) : RequestOptions{});
  ApiResponse answer = co_await sending;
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
      return deletions ? deleteEverywhere(pass, entity, t, parentId) : sendRow(pass, push, entity, t, parentId);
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
