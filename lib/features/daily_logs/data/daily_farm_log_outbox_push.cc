#include "features/daily_logs/data/daily_farm_log_outbox_push.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/network/farm_paths.h"
#include "core/offline/entity_push.h"
#include "core/offline/merge_decision.h"
#include "core/offline/row_push.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_pull.h"
#include "features/daily_logs/data/daily_farm_log_local_repository.h"
#include "features/daily_logs/data/daily_log_lookup.h"
#include "features/daily_logs/data/own_daily_log_create.h"
#include "platform/json/json_values.h"
#include "platform/json/nesting_limited_parse.h"

namespace hub::offline {
namespace {

using engine::Task;
using nlohmann::json;
using platform::sqlite::Row;

// "/farmers/farms/<farm>/daily-logs/<log>"; a log id that is no integer is
// refused before any request.
std::string dailyLogPath(std::int64_t farm, const json& logId) {
  const auto id = platform::asInt(logId);
  if (!id) throw UnexpectedAnswer("daily log id is not an integer: " + logId.dump());
  return farm_paths::childItem(farm, "daily-logs", *id);
}

json outboxPayloadOf(const json& text) {
  if (!text.is_string()) return json::object();
  json parsed = platform::tryParseJson(text.get<std::string>()).value_or(json());
  return parsed.is_object() ? parsed : json::object();
}

// Rows go up in chunks: one transaction marks a chunk "syncing" before any
// of its requests, and one records the answers of the chunk afterwards. A
// process stopped in between leaves rows "syncing", and the next pass looks
// each of them up on the server (by farm, day and group) before sending it
// again, so neither a lost answer nor a lost mark makes a duplicate.
constexpr size_t kOutboxChunk = 50;

std::int64_t localTimeOf(const Row& r) {
  const json v = r.value("updated_at", json());
  return v.is_number_integer() ? v.get<std::int64_t>() : 0;
}

// One outbox row up; the server's record joins the chunk's settlements and
// the records for the read cache.
Task<void> sendOutboxRow(SyncPass& pass, const TakenRow& t, std::vector<RowPush::Settlement>& settled, json& records) {
  const Row& r = t.row;
  // Only integer ids go into a path: a row without one is settled as a failure.
  const auto farm = platform::asInt(r.value("farm_server_id", json()));
  if (!farm) throw UnexpectedAnswer("daily log without its farm's server id");
  json payload = outboxPayloadOf(r.value("payload_json", json()));
  std::optional<json> record;
  if (isBlank(r["server_id"])) {
    // A create whose earlier attempt may have reached the server is
    // looked up by farm, day and group before it is sent again.
    if (t.attemptedBefore || t.status == "syncing") {
      auto lookup = findDailyLog(*pass.client, *farm, r.value("log_date", json()), r.value("group_id", json()));
      record = co_await lookup;
    }
    bool own = false;
    if (record) {
      auto judging = isOwnDailyLogCreate(pass, *record, r);
      own = co_await judging;
    }
    if (record && !own) {
      // Another device logged the same day: its figures are not this row's
      // to overwrite or to take silently. The pull's rule decides: a newer
      // server log is a conflict for the user, an older one is updated.
      if (decideMerge(t.status, localTimeOf(r), serverTimeOf(*record)) == MergeDecision::conflict) {
        settled.push_back(RowPush::conflicted(t, *record));
        co_return;
      }
      auto put = pass.client->put(dailyLogPath(*farm, (*record)["id"]), payload);
      ApiResponse answer = co_await put;
      answerIntegerId(answer);
      record = answer.data;
    }
    if (!record) {
      auto post = pass.client->post(farm_paths::child(*farm, "daily-logs"), payload, {}, idempotentCreateOptions(r));
      ApiResponse answer = co_await post;
      answerIntegerId(answer);
      record = answer.data;
    }
  } else {
    auto put = pass.client->put(dailyLogPath(*farm, r["server_id"]), payload);
    ApiResponse answer = co_await put;
    answerIntegerId(answer);
    record = answer.data;
  }
  const json serverId = (*record)["id"];
  settled.push_back(RowPush::accepted(t, {{"server_id", serverId}}, {{"payload_json", record->dump()}}));
  records.push_back(std::move(*record));
}

}  // namespace

Task<void> pushDailyFarmLogOutbox(SyncPass& pass) {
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
      auto attempt = uploadGuarded(pass, push, *t, FailurePolicy::markError, "sync",
                                   [&] { return sendOutboxRow(pass, *t, settled, records); });
      co_await attempt;
    }
    auto settling = push.settle(std::move(settled));
    co_await settling;
    auto releasing = push.release(std::vector<const TakenRow*>(chunk.begin() + sent, chunk.end()));
    co_await releasing;
    if (pass.db && !records.empty()) {
      // The read cache is a copy: a record it cannot take costs the upload nothing.
      try {
        auto cache = DailyFarmLogLocalRepository().upsertBatch(std::vector<json>(records.begin(), records.end()));
        co_await cache;
      } catch (...) {
      }
    }
  }
}

}  // namespace hub::offline
