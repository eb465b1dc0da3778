// The push: every local change, table by table in a fixed order, one request
// at a time. Collaborations go before their children and CRM leads before
// their activities, so a child created in the same pass finds its parent's
// server id.

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "core/network/api_request_error.h"
#include "core/offline/daily_log_lookup.h"
#include "core/offline/knowledge_request_payload.h"
#include "core/offline/merge_decision.h"
#include "core/offline/pending_farm_logo.h"
#include "core/offline/row_push.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_pull.h"
#include "core/offline/sync_steps.h"
#include "core/offline/synced_tables.h"
#include "core/utils/image_upload.h"
#include "core/utils/upload_file_check.h"
#include "platform/intl/date_time.h"
#include "platform/json/nesting_limited_parse.h"

namespace hub::offline {
namespace {

using engine::Task;
using nlohmann::json;
using platform::sqlite::Row;
using platform::sqlite::Rows;

std::string idText(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

std::string serverIdText(const json& v) {
  if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

bool empty(const json& v) { return v.is_null() || (v.is_string() && v.get<std::string>().empty()); }

json pick(const Row& row, std::initializer_list<const char*> keys) {
  json body = json::object();
  for (const char* k : keys) body[k] = row.value(k, json());
  return body;
}

// Every create carries the row's local id, so a server that knows the header
// can recognise a create repeated after a lost answer.
RequestOptions createOptions(const Row& row) {
  RequestOptions options;
  options.headers.set("Idempotency-Key", idText(row["id"]));
  return options;
}

json parseObject(const json& text) {
  if (!text.is_string()) return json::object();
  json parsed = platform::tryParseJson(text.get<std::string>()).value_or(json());
  return parsed.is_object() ? parsed : json::object();
}

// Rows an earlier process left "syncing" (it was stopped mid-request): their
// request may or may not have reached the server. Where the wire format lets
// us look (daily logs by farm, day and group) the outbox does that itself;
// every other table sends them again.
Task<void> recoverInterrupted(SyncPass& pass, std::string table) {
  auto reset = pass.db->rawExecute("UPDATE " + table +
                                   " SET sync_status = CASE WHEN server_id IS NULL THEN 'pending' ELSE 'modified' END"
                                   " WHERE sync_status = 'syncing'");
  co_await reset;
}

// One row's upload: a failure is settled for that row by `policy` and the
// pass goes on with the next. The guard, like the coroutine that `upload` (a
// plain lambda) starts, takes the pass first, so that both end with the pass.
template <typename Upload>
Task<void> uploadGuarded(SyncPass& /*bound to*/, RowPush& push, const TakenRow& t, FailurePolicy policy,
                         std::string action, Upload upload) {
  std::exception_ptr e;
  try {
    auto sending = upload();
    co_await sending;
  } catch (...) {
    e = std::current_exception();
  }
  if (e) {
    auto failing = push.fail(t, e, policy, std::move(action));
    co_await failing;
  }
}

// A row deleted here: gone from the server (when it ever got there), then
// from the table. A 404 means the server's record is gone already (an
// earlier DELETE went through and its answer or the local delete was lost),
// which is the outcome asked for.
Task<void> deleteEverywhere(SyncPass& pass, const Row& r, std::string table, std::string serverPath) {
  if (!empty(r["server_id"])) {
    try {
      auto del = pass.client->del(serverPath + serverIdText(r["server_id"]));
      co_await del;
    } catch (const ApiRequestError& e) {
      if (e.statusCode() != 404) throw;
    }
  }
  auto gone = pass.db->del(table, "id = ?", {r["id"]});
  co_await gone;
}

// ---- farms ----

// The logo a new farm goes up with. A logo picked offline is uploaded first
// and its address written to the row at once, so a create that fails later
// does not upload the image again; a copy that is gone or no image any more
// is dropped rather than holding the farm back for ever.
Task<json> farmLogoForUpload(SyncPass& pass, Row row) {
  json logo = row.value("logo_url", json());
  if (!logo.is_string() || logo.get<std::string>().empty()) co_return json();
  const std::string stored = logo.get<std::string>();
  if (!isPendingLogo(stored)) co_return logo;
  const std::string path = pendingLogoPath(stored);
  bool usable = !path.empty();
  if (usable) {
    try {
      auto checking = checkUploadFile(path, UploadKinds::imagesOnly);
      co_await checking;
    } catch (...) {
      usable = false;
    }
  }
  json address;
  if (usable) {
    auto uploading = uploadImage(pass.client, path);
    address = co_await uploading;
  }
  auto keep = pass.db->update("farms", {{"logo_url", address}}, "id = ? AND logo_url = ?", {row["id"], stored});
  co_await keep;
  discardPendingLogo(stored);
  co_return address;
}

// A create's answer: the server's id (where `integerId`, refused unless it
// is one) and version (1 when it sends none). Gives the id.
Task<json> settleCreated(SyncPass& /*bound to*/, RowPush& push, const TakenRow& t, const ApiResponse& answer,
                         Row columns = {}, bool integerId = false) {
  const json& a = answerObject(answer);
  json id = integerId ? json(answerIntegerId(answer)) : a.value("id", json());
  json version = answerVersion(answer, 1);
  auto settle = push.settleAccepted(t, {{"server_id", id}, {"server_version", version}}, std::move(columns));
  co_await settle;
  co_return id;
}

Task<void> sendFarm(SyncPass& pass, RowPush& push, const TakenRow& t) {
  const Row& r = t.row;
  if (!r["deleted_at"].is_null()) {
    auto deleting = deleteEverywhere(pass, r, "farms", "/farmers/farms/");
    co_await deleting;
    co_return;
  }
  json body = pick(r, {"name", "description", "location", "latitude", "longitude", "total_area"});
  if (empty(r["server_id"])) {
    auto syncing = push.markSyncing(t);
    co_await syncing;
    auto logoReady = farmLogoForUpload(pass, r);
    json logo = co_await logoReady;
    if (logo.is_string()) body["logo_url"] = logo;
    auto post = pass.client->post("/farmers/farms", body, {}, createOptions(r));
    ApiResponse answer = co_await post;
    auto settle = settleCreated(pass, push, t, answer);
    co_await settle;
  } else {
    auto put = pass.client->put("/farmers/farms/" + serverIdText(r["server_id"]), body);
    co_await put;
    auto settle = push.settleAccepted(t);
    co_await settle;
  }
}

Task<void> syncFarms(SyncPass& pass) {
  RowPush push(pass, "farms");
  auto taking = push.take({"pending", "modified"}, {}, false);
  auto rows = co_await taking;
  int done = 0;
  for (auto& t : rows) {
    if (pass.stopped()) co_return;
    pass.report("farms", done++, static_cast<int>(rows.size()));
    const std::string action = t.row["deleted_at"].is_null() ? "sync" : "delete";
    auto attempt =
        uploadGuarded(pass, push, t, FailurePolicy::keepStatus, action, [&] { return sendFarm(pass, push, t); });
    co_await attempt;
  }
}

// ---- farm logs ----

json logDateText(const json& v) {
  if (v.is_number_integer())
    return platform::DateTime::fromMillisecondsSinceEpoch(v.get<std::int64_t>(), true).toIso8601();
  if (empty(v)) return json();
  return v;
}

json firstFilled(const Row& r, const char* a, const char* b) {
  json v = r.value(a, json());
  return empty(v) ? r.value(b, json()) : v;
}

Task<void> sendFarmLog(SyncPass& pass, RowPush& push, const TakenRow& t, std::string farm) {
  const Row& r = t.row;
  auto syncing = push.markSyncing(t);
  co_await syncing;
  json body = {{"weather_conditions", firstFilled(r, "weather", "weather_conditions")},
               {"activities", firstFilled(r, "title", "activities")},
               {"observations", r.value("observations", json())},
               {"notes", r.value("notes", json())}};
  if (empty(r["server_id"])) {
    body["log_date"] = logDateText(r.value("log_date", json()));
    auto post = pass.client->post("/farmers/farms/" + farm + "/logs", body, {}, createOptions(r));
    ApiResponse answer = co_await post;
    auto settle = settleCreated(pass, push, t, answer);
    co_await settle;
  } else {
    auto put = pass.client->put("/farmers/farms/" + farm + "/logs/" + serverIdText(r["server_id"]), body);
    co_await put;
    auto settle = push.settleAccepted(t);
    co_await settle;
  }
}

Task<void> syncFarmLogs(SyncPass& pass) {
  RowPush push(pass, "farm_logs");
  auto taking = push.take({"pending", "modified"}, "deleted_at IS NULL", true);
  auto rows = co_await taking;
  for (auto& t : rows) {
    if (pass.stopped()) co_return;
    const Row& r = t.row;
    auto parentRead =
        pass.db->query("farms", {.columns = {"server_id"}, .where = "id = ?", .whereArgs = {r["farm_id"]}, .limit = 1});
    Rows parent = co_await parentRead;
    if (parent.empty() || empty(parent[0]["server_id"])) continue;  // waits for its farm
    const std::string farm = serverIdText(parent[0]["server_id"]);
    auto attempt = uploadGuarded(pass, push, t, FailurePolicy::markError, "sync",
                                 [&] { return sendFarmLog(pass, push, t, farm); });
    co_await attempt;
  }
}

// ---- daily-log outbox ----

// Rows go up in chunks: one transaction marks a chunk "syncing" before any
// of its requests, and one records the answers of the chunk afterwards. A
// process stopped in between leaves rows "syncing", and the next pass looks
// each of them up on the server (by farm, day and group) before sending it
// again, so neither a lost answer nor a lost mark makes a duplicate.
constexpr size_t kOutboxChunk = 50;

// Whether a server log of the row's day and group is the row's own create:
// it holds the row's figures for every key of the payload. The keys that
// name the log (its farm, day and group, which the lookup matched in the
// server's own form, and an id) are not figures.
bool isOwnCreate(const json& record, const json& payload) {
  static const std::set<std::string> naming = {"id", "farm_id", "log_date", "group_id"};
  for (const auto& [key, value] : payload.items()) {
    if (naming.count(key)) continue;
    if (record.value(key, json()) != value) return false;
  }
  return true;
}

std::int64_t localTimeOf(const Row& r) {
  const json v = r.value("updated_at", json());
  return v.is_number_integer() ? v.get<std::int64_t>() : 0;
}

// One outbox row up; the server's record joins the chunk's settlements and
// the records for the read cache.
Task<void> sendOutboxRow(SyncPass& pass, const TakenRow& t, std::string farm, std::vector<RowPush::Settlement>& settled,
                         json& records) {
  const Row& r = t.row;
  json payload = parseObject(r.value("payload_json", json()));
  std::optional<json> record;
  if (empty(r["server_id"])) {
    // A create whose earlier attempt may have reached the server is
    // looked up by farm, day and group before it is sent again.
    if (t.attemptedBefore || t.status == "syncing") {
      auto lookup = findDailyLog(*pass.client, farm, r.value("log_date", json()), r.value("group_id", json()));
      record = co_await lookup;
    }
    if (record && !isOwnCreate(*record, payload)) {
      // Another device logged the same day: its figures are not this row's
      // to overwrite or to take silently. The pull's rule decides: a newer
      // server log is a conflict for the user, an older one is updated.
      if (decideMerge(t.status, localTimeOf(r), serverTimeOf(*record)) == MergeDecision::conflict) {
        settled.push_back(RowPush::conflicted(t, *record));
        co_return;
      }
      auto put = pass.client->put("/farmers/farms/" + farm + "/daily-logs/" + serverIdText((*record)["id"]), payload);
      ApiResponse answer = co_await put;
      answerIntegerId(answer);
      record = answer.data;
    }
    if (!record) {
      auto post = pass.client->post("/farmers/farms/" + farm + "/daily-logs", payload, {}, createOptions(r));
      ApiResponse answer = co_await post;
      answerIntegerId(answer);
      record = answer.data;
    }
  } else {
    auto put = pass.client->put("/farmers/farms/" + farm + "/daily-logs/" + serverIdText(r["server_id"]), payload);
    ApiResponse answer = co_await put;
    answerIntegerId(answer);
    record = answer.data;
  }
  const json serverId = (*record)["id"];
  settled.push_back(RowPush::accepted(t, {{"server_id", serverId}}, {{"payload_json", record->dump()}}));
  records.push_back(std::move(*record));
}

Task<void> syncDailyFarmLogOutbox(SyncPass& pass) {
  RowPush push(pass, "daily_farm_log_outbox");
  // Rows left "syncing" by a stopped process are taken as they are: they stay
  // "syncing" until they are found on the server or sent again, so a process
  // stopped once more before that still knows to look first.
  auto taking = push.take({"pending", "modified", "syncing"}, "deleted_at IS NULL", true, "updated_at ASC");
  auto rows = co_await taking;
  for (size_t first = 0; first < rows.size(); first += kOutboxChunk) {
    if (pass.stopped()) co_return;
    std::vector<const TakenRow*> chunk;
    for (size_t i = first; i < std::min(rows.size(), first + kOutboxChunk); ++i) chunk.push_back(&rows[i]);
    auto marking = push.markSyncing(chunk);
    co_await marking;

    std::vector<RowPush::Settlement> settled;
    json records = json::array();
    size_t sent = 0;
    for (const TakenRow* t : chunk) {
      if (pass.stopped()) break;
      pass.report("daily_farm_log_outbox", static_cast<int>(first + sent), static_cast<int>(rows.size()));
      ++sent;
      const std::string farm = serverIdText(t->row["farm_server_id"]);
      auto attempt = uploadGuarded(pass, push, *t, FailurePolicy::markError, "sync",
                                   [&] { return sendOutboxRow(pass, *t, farm, settled, records); });
      co_await attempt;
    }
    auto settling = push.settle(std::move(settled));
    co_await settling;
    auto releasing = push.release(std::vector<const TakenRow*>(chunk.begin() + sent, chunk.end()));
    co_await releasing;
    if (pass.caches.upsertDailyLogs && !records.empty()) {
      // The read cache is a copy: a record it cannot take costs the upload nothing.
      try {
        auto cache = pass.caches.upsertDailyLogs(std::move(records));
        co_await cache;
      } catch (...) {
      }
    }
  }
}

// ---- products, messages, knowledge requests, collaborations ----

const char* const kKnowledgeCategories[] = {"general",    "egg_production", "feed_management", "bird_health",
                                            "incubation", "breeding",       "housing",         "biosecurity",
                                            "marketing",  "equipment"};

}  // namespace

std::string knowledgeCategoryForSync(const json& categoryId) {
  std::optional<std::int64_t> index;
  if (categoryId.is_number_integer())
    index = categoryId.get<std::int64_t>();
  else if (categoryId.is_string()) {
    try {
      size_t used = 0;
      const std::string text = categoryId.get<std::string>();
      long long v = std::stoll(text, &used);
      if (used == text.size()) index = v;
    } catch (...) {
    }
  }
  if (!index || *index < 0 || *index > 9) return "general";
  return kKnowledgeCategories[*index];
}

json knowledgeRequestPayload(const Row& row) {
  const json text = row.value("payload_json", json());
  if (text.is_string() && !text.get<std::string>().empty()) {
    json parsed = platform::tryParseJson(text.get<std::string>()).value_or(json());
    if (parsed.is_object()) return parsed;
  }
  return {{"title", row.value("title", json())},
          {"problem_description", row.value("description", json())},
          {"category", knowledgeCategoryForSync(row.value("category_id", json()))}};
}

namespace {

// One create-or-update step of a table whose rows map to one endpoint.
struct EntityStep {
  const char* table;
  std::vector<std::string> statuses;
  std::function<json(const Row&)> createBody;
  std::function<std::string(const Row&)> createPath;
  // Null: the entity is never updated on the server.
  std::function<json(const Row&)> updateBody;
  std::function<std::string(const Row&)> updatePath;
  const char* updateMethod = "PUT";
  bool integerId = false;
  Row extraOnCreate;  // columns the create success also writes
  std::string where = "deleted_at IS NULL";
  bool hasChildren = false;  // collaborations hand their new id to their children
};

Task<void> setChildCollaborationServerId(SyncPass& pass, json localId, json serverId);

Task<void> sendEntity(SyncPass& pass, RowPush& push, const EntityStep& step, const TakenRow& t) {
  const Row& r = t.row;
  auto syncing = push.markSyncing(t);
  co_await syncing;
  if (empty(r["server_id"]) || !step.updateBody) {
    auto post = pass.client->post(step.createPath(r), step.createBody(r), {}, createOptions(r));
    ApiResponse answer = co_await post;
    auto settle = settleCreated(pass, push, t, answer, step.extraOnCreate, step.integerId);
    json id = co_await settle;
    if (step.hasChildren) {
      auto children = setChildCollaborationServerId(pass, r["id"], id);
      co_await children;
    }
  } else {
    const std::string path = step.updatePath(r);
    json body = step.updateBody(r);
    if (std::string(step.updateMethod) == "PATCH") {
      auto patch = pass.client->patch(path, body);
      co_await patch;
    } else {
      auto put = pass.client->put(path, body);
      co_await put;
    }
    auto settle = push.settleAccepted(t);
    co_await settle;
  }
}

Task<void> runEntityStep(SyncPass& pass, const EntityStep& step) {
  RowPush push(pass, step.table);
  auto taking = push.take(step.statuses, step.where, true);
  auto rows = co_await taking;
  int done = 0;
  for (auto& t : rows) {
    if (pass.stopped()) co_return;
    pass.report(step.table, done++, static_cast<int>(rows.size()));
    auto attempt =
        uploadGuarded(pass, push, t, FailurePolicy::markError, "sync", [&] { return sendEntity(pass, push, step, t); });
    co_await attempt;
  }
}

Task<void> syncProductDeletions(SyncPass& pass) {
  RowPush push(pass, "products");
  auto taking = push.take({"deleted"}, "deleted_at IS NOT NULL", false);
  auto rows = co_await taking;
  for (auto& t : rows) {
    if (pass.stopped()) co_return;
    auto attempt = uploadGuarded(pass, push, t, FailurePolicy::keepStatus, "delete",
                                 [&] { return deleteEverywhere(pass, t.row, "products", "/marketplace/products/"); });
    co_await attempt;
  }
}

Task<void> setChildCollaborationServerId(SyncPass& pass, json localId, json serverId) {
  for (const auto& table : collaborationChildTables()) {
    auto update = pass.db->update(table, {{"collaboration_server_id", serverId}},
                                  "collaboration_local_id = ? AND collaboration_server_id IS NULL", {localId});
    co_await update;
  }
}

struct ChildStep {
  const char* table;
  const char* path;
  std::initializer_list<const char*> keys;
};

// Children are created once: a child that already has its server id was
// delivered and is not sent again (the wire format has no update for them).
Task<void> syncCollaborationChild(SyncPass& pass, const ChildStep& child) {
  std::vector<const char*> keys(child.keys);
  EntityStep step{
      .table = child.table,
      .statuses = {"pending", "modified"},
      .createBody =
          [keys](const Row& r) {
            json body = json::object();
            for (const char* k : keys) body[k] = r.value(k, json());
            return body;
          },
      .createPath =
          [path = std::string(child.path)](const Row& r) {
            return "/collaborations/" + serverIdText(r["collaboration_server_id"]) + path;
          },
      .where = "deleted_at IS NULL AND collaboration_server_id IS NOT NULL AND server_id IS NULL",
  };
  // A row that already has its server id was delivered; whatever marked it
  // for the push has nothing the server would take, so it is settled here.
  auto settleDelivered = pass.db->update(
      child.table, {{"sync_status", "synced"}},
      "sync_status IN ('pending', 'modified', 'error') AND server_id IS NOT NULL AND deleted_at IS NULL");
  co_await settleDelivered;
  auto inner = runEntityStep(pass, step);
  co_await inner;
}

Task<void> sendManualDistribution(SyncPass& pass, RowPush& push, const TakenRow& t) {
  const Row& r = t.row;
  auto syncing = push.markSyncing(t);
  co_await syncing;
  json items = r["items_json"].is_string() ? platform::tryParseJson(r["items_json"].get<std::string>()).value_or(json())
                                           : json();
  bool ok = items.is_array();
  if (ok)
    for (const auto& i : items) ok = ok && i.is_object();
  if (!ok) throw UnexpectedAnswer("Manual distribution items are not a list of objects");
  auto put = pass.client->put("/collaborations/" + serverIdText(r["collaboration_server_id"]) + "/manual-distribution",
                              json{{"items", items}});
  co_await put;
  auto settle = push.settleAccepted(t);
  co_await settle;
}

Task<void> syncManualDistributions(SyncPass& pass) {
  RowPush push(pass, "collaboration_manual_distributions");
  auto taking = push.take({"pending", "modified"}, "deleted_at IS NULL AND collaboration_server_id IS NOT NULL", true);
  auto rows = co_await taking;
  for (auto& t : rows) {
    if (pass.stopped()) co_return;
    auto attempt = uploadGuarded(pass, push, t, FailurePolicy::markError, "sync",
                                 [&] { return sendManualDistribution(pass, push, t); });
    co_await attempt;
  }
}

// ---- CRM ----

json crmBody(const Row& r, std::initializer_list<const char*> keys) {
  const json text = r.value("payload_json", json());
  if (text.is_null()) return pick(r, keys);
  json parsed = text.is_string() ? platform::tryParseJson(text.get<std::string>()).value_or(json()) : json();
  if (!parsed.is_object()) throw UnexpectedAnswer("Stored payload is not a JSON object");
  return parsed;
}

Task<void> sendCrmLead(SyncPass& pass, RowPush& push, const TakenRow& t) {
  const Row& r = t.row;
  json body = crmBody(r, {"name", "contact_phone", "contact_email", "stage", "priority", "notes"});
  json id;
  ApiResponse answer;
  if (empty(r["server_id"])) {
    auto post = pass.client->post("/crm/leads", body, {}, createOptions(r));
    answer = co_await post;
    id = answerIntegerId(answer);
  } else {
    auto put = pass.client->put("/crm/leads/" + serverIdText(r["server_id"]), body);
    answer = co_await put;
    answerObject(answer);
    id = r["server_id"];
  }
  auto settle = push.settleAccepted(t, {{"server_id", id}}, {{"payload_json", answer.data.dump()}});
  co_await settle;
}

Task<void> syncCrmLeads(SyncPass& pass) {
  RowPush push(pass, "crm_leads");
  auto taking = push.take({"pending", "modified"}, "deleted_at IS NULL", false);
  auto rows = co_await taking;
  for (auto& t : rows) {
    if (pass.stopped()) co_return;
    auto attempt =
        uploadGuarded(pass, push, t, FailurePolicy::keepStatus, "sync", [&] { return sendCrmLead(pass, push, t); });
    co_await attempt;
  }
}

Task<void> sendCrmActivity(SyncPass& pass, RowPush& push, const TakenRow& t, json lead) {
  const Row& r = t.row;
  json body = crmBody(r, {"activity_type", "summary"});
  auto post = pass.client->post("/crm/leads/" + serverIdText(lead) + "/activities", body, {}, createOptions(r));
  ApiResponse answer = co_await post;
  json id = answerIntegerId(answer);
  auto settle = push.settleAccepted(t, {{"server_id", id}});
  co_await settle;
}

Task<void> syncCrmActivities(SyncPass& pass) {
  RowPush push(pass, "crm_activities");
  auto taking = push.take({"pending", "modified"}, {}, false);
  auto rows = co_await taking;
  for (auto& t : rows) {
    if (pass.stopped()) co_return;
    const Row& r = t.row;
    json lead = r.value("lead_server_id", json());
    if (empty(lead) && !empty(r.value("lead_local_id", json()))) {
      auto read = pass.db->query(
          "crm_leads", {.columns = {"server_id"}, .where = "id = ?", .whereArgs = {r["lead_local_id"]}, .limit = 1});
      Rows found = co_await read;
      if (!found.empty()) lead = found[0]["server_id"];
    }
    if (empty(lead)) continue;
    auto attempt = uploadGuarded(pass, push, t, FailurePolicy::keepStatus, "sync",
                                 [&] { return sendCrmActivity(pass, push, t, lead); });
    co_await attempt;
  }
}

}  // namespace

Task<void> pushLocalChanges(SyncPass& pass) {
  if (!pass.db || !pass.client) co_return;
  for (const auto& table : syncedEntityTables()) {
    auto recover = recoverInterrupted(pass, table);
    co_await recover;
  }
  auto farms = syncFarms(pass);
  co_await farms;
  auto farmLogs = syncFarmLogs(pass);
  co_await farmLogs;
  auto outbox = syncDailyFarmLogOutbox(pass);
  co_await outbox;

  EntityStep products{
      .table = "products",
      .statuses = {"pending", "modified"},
      .createBody =
          [](const Row& r) {
            return pick(r, {"name", "description", "price_per_unit", "quantity_available", "unit", "min_order_quantity",
                            "farm_id"});
          },
      .createPath = [](const Row&) { return std::string("/marketplace/products"); },
      .updateBody =
          [](const Row& r) {
            return pick(r,
                        {"name", "description", "price_per_unit", "quantity_available", "unit", "min_order_quantity"});
          },
      .updatePath = [](const Row& r) { return "/marketplace/products/" + serverIdText(r["server_id"]); },
  };
  auto productStep = runEntityStep(pass, products);
  co_await productStep;
  auto deletions = syncProductDeletions(pass);
  co_await deletions;

  EntityStep messages{
      .table = "messages",
      .statuses = {"pending"},
      .createBody =
          [](const Row& r) {
            json type = r.value("message_type", json());
            return json{{"content", r.value("content", json())}, {"message_type", empty(type) ? json("text") : type}};
          },
      .createPath = [](const Row& r) { return "/chat/rooms/" + idText(r["room_id"]) + "/messages"; },
      .extraOnCreate = {{"delivery_status", "sent"}},
  };
  auto messageStep = runEntityStep(pass, messages);
  co_await messageStep;

  EntityStep knowledge{
      .table = "knowledge_requests",
      .statuses = {"pending", "modified"},
      .createBody = knowledgeRequestPayload,
      .createPath = [](const Row&) { return std::string("/knowledge/requests"); },
      .updateBody = knowledgeRequestPayload,
      .updatePath = [](const Row& r) { return "/knowledge/requests/" + serverIdText(r["server_id"]); },
      .extraOnCreate = {{"status", "published"}},
  };
  auto knowledgeStep = runEntityStep(pass, knowledge);
  co_await knowledgeStep;

  EntityStep collaborations{
      .table = "collaborations",
      .statuses = {"pending", "modified"},
      .createBody =
          [](const Row& r) {
            json currency = r.value("currency", json());
            return json{{"name", r.value("name", json())},
                        {"purpose", r.value("purpose", json())},
                        {"currency", empty(currency) ? json("MWK") : currency}};
          },
      .createPath = [](const Row&) { return std::string("/collaborations/"); },
      .updateBody =
          [](const Row& r) {
            return pick(r, {"name", "purpose", "status", "distribution_mode", "currency"});
          },
      .updatePath = [](const Row& r) { return "/collaborations/" + serverIdText(r["server_id"]); },
      .updateMethod = "PATCH",
      .integerId = true,
      .hasChildren = true,
  };
  auto collaborationStep = runEntityStep(pass, collaborations);
  co_await collaborationStep;

  const ChildStep children[] = {
      {"collaboration_contributions",
       "/contributions",
       {"contribution_type", "quantity", "unit", "value_amount", "notes"}},
      {"collaboration_sales", "/sales", {"description", "total_revenue", "external_reference"}},
      {"collaboration_expenses", "/expenses", {"expense_type", "amount", "notes"}},
      {"collaboration_hatch_records", "/hatch-records", {"chicks_hatched", "notes"}},
      {"collaboration_loss_records", "/loss-records", {"item_type", "quantity", "value_amount", "notes"}},
      {"collaboration_payouts", "/payouts", {"user_id", "amount", "notes"}},
  };
  for (const auto& child : children) {
    auto step = syncCollaborationChild(pass, child);
    co_await step;
  }
  auto manual = syncManualDistributions(pass);
  co_await manual;
  auto leads = syncCrmLeads(pass);
  co_await leads;
  auto activities = syncCrmActivities(pass);
  co_await activities;
}

}  // namespace hub::offline
