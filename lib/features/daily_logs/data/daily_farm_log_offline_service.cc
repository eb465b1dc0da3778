#include "features/daily_logs/data/daily_farm_log_offline_service.h"

#include <glib.h>

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "core/offline/create_once.h"
#include "core/offline/own_create_lookup.h"
#include "features/daily_logs/data/daily_farm_log_local_repository.h"
#include "features/daily_logs/data/daily_farm_log_outbox_repository.h"
#include "features/daily_logs/data/daily_log_lookup.h"
#include "features/daily_logs/data/daily_log_unavailable.h"
#include "platform/json/json_values.h"

namespace hub::daily_logs {
namespace {

using nlohmann::json;
using offline::DailyFarmLogOutboxEntry;
using offline::SyncStatus;
using platform::DateTime;

std::string farmPath(std::int64_t farmId) { return farm_paths::child(farmId, "daily-logs"); }

DateTime payloadLogDate(const json& payload) {
  const json* value = platform::member(payload, "log_date");
  if (value && value->is_string()) {
    if (auto parsed = DateTime::parseIso(value->get<std::string>())) return *parsed;
    throw std::invalid_argument("log_date is not an ISO-8601 date: " + value->get<std::string>());
  }
  if (value && (value->is_number_integer() || value->is_number_unsigned()))
    return DateTime::fromMillisecondsSinceEpoch(value->get<std::int64_t>());
  throw std::invalid_argument("log_date must be ISO-8601 text or epoch milliseconds");
}

std::optional<std::int64_t> payloadGroupId(const json& payload) {
  const json* value = platform::member(payload, "group_id");
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_number_integer() && !value->is_number_unsigned())
    throw std::invalid_argument("group_id must be an integer");
  return value->get<std::int64_t>();
}

// The back end turned the record down: sending it again later cannot help.
// An expired session (401, after the client's own refresh failed), a request
// time-out (408) and throttling (429) say nothing about the record: it waits
// in the outbox, which keeps it for this account until the push succeeds.
bool isRefusal(const ApiRequestError& error) {
  const int status = error.statusCode();
  return error.kind() == ApiErrorKind::badResponse && status >= 400 && status < 500 && status != 401 && status != 408 &&
         status != 429;
}

// Changes the server has not seen yet (a conflict holds this device's
// version, which the server does not have either).
bool isUnsent(SyncStatus status) {
  return status == SyncStatus::pending || status == SyncStatus::modified || status == SyncStatus::error ||
         status == SyncStatus::conflict;
}

json outboxRecord(const DailyFarmLogOutboxEntry& row, std::optional<std::int64_t> id) {
  json record = row.payload.is_object() ? row.payload : json::object();
  record["id"] = id ? json(*id) : json(nullptr);
  record["local_outbox_id"] = row.localId;
  record["sync_status"] = offline::syncStatusText(row.syncStatus);
  record["log_date"] = row.logDate.toIso8601();
  return record;
}

json cachedRecord(const offline::LocalDailyFarmLog& log) {
  if (log.payload && log.payload->is_object()) return *log.payload;
  // A row cached without the server's answer still reads like a record.
  json record = log.toDbMap();
  record["id"] = log.serverId;
  record["farm_id"] = log.farmServerId;
  record["log_date"] = log.logDate.toIso8601();
  return record;
}

}  // namespace

std::shared_ptr<DailyFarmLogOfflineService> createDailyFarmLogOfflineService(platform::Ref ref) {
  auto service =
      std::make_shared<DailyFarmLogOfflineService>(ref.watch(apiClientProvider), offline::OfflineSaving::of(ref));
  ref.onDispose([weak = std::weak_ptr(service)] {
    if (auto alive = weak.lock()) alive->dispose();
  });
  return service;
}

engine::Task<bool> DailyFarmLogOfflineService::isOnline() {
  try {
    auto asking = saving_.online();
    co_return co_await asking;
  } catch (const std::exception& e) {
    // Unknown counts as offline: the outbox keeps the record either way.
    g_warning("daily log: connectivity unknown: %s", e.what());
    co_return false;
  }
}

void DailyFarmLogOfflineService::scheduleSync() {
  try {
    saving_.scheduleSync();
  } catch (const std::exception& e) {
    g_warning("daily log: the sync could not be scheduled: %s", e.what());
  }
}

engine::Task<DailyLogListPage> DailyFarmLogOfflineService::listLogs(std::int64_t farmId, int page, int pageSize,
                                                                    std::optional<std::int64_t> groupId) {
  QueryParameters query = {{"page", std::to_string(page)}, {"page_size", std::to_string(pageSize)}};
  if (groupId) query.push_back({"group_id", std::to_string(*groupId)});
  auto api = api_;
  auto fetching = api->get(farmPath(farmId), query);
  const json answer = (co_await fetching).data;
  DailyLogListPage result;
  for (const auto& item : platform::arrayAt(answer, "items"))
    if (item.is_object()) result.records.push_back(DailyLogEntry::fromJson(item));
  result.total = platform::intAt(answer, "total").value_or(0);
  co_return result;
}

engine::Task<std::int64_t> DailyFarmLogOfflineService::missedLogCount(std::int64_t farmId, int days) {
  auto api = api_;
  auto fetching = api->get(farmPath(farmId) + "/missed", {{"days", std::to_string(days)}});
  co_return platform::intAt((co_await fetching).data, "count").value_or(0);
}

engine::Task<void> DailyFarmLogOfflineService::deleteLog(std::int64_t farmId, std::int64_t serverId) {
  auto api = api_;
  auto removing = api->del(farmPath(farmId) + "/" + std::to_string(serverId));
  co_await removing;
  try {
    auto forgetting = offline::DailyFarmLogLocalRepository().removeByServerId(serverId);
    co_await forgetting;
  } catch (const std::exception& e) {
    g_warning("daily logs: the deleted log stays cached: %s", e.what());
  }
}

namespace {

// The batch's record on the server: the first group's log of that day,
// created since the first attempt. It holds the current batch when it holds
// its egg count (the count is what the quick log edits). A batch of no group
// made no record, and is simply sent again.
offline::CreateLookUp batchLookUp(std::int64_t farmId, json logDate, json firstEntry) {
  return [farmId, logDate, firstEntry](ApiClient& client, std::vector<json>,
                                       std::int64_t since) -> engine::Task<std::optional<offline::FoundCreate>> {
    if (firstEntry.is_null()) co_return std::nullopt;
    auto finding = offline::findDailyLog(client, farmId, logDate, firstEntry.value("group_id", json()));
    std::optional<json> record = co_await finding;
    if (!record || !offline::createdSince(*record, since)) co_return std::nullopt;
    const bool holdsCurrent =
        platform::intAt(*record, "eggs_collected") == platform::intAt(firstEntry, "eggs_collected");
    co_return offline::FoundCreate{.record = std::move(*record), .holdsCurrent = holdsCurrent};
  };
}

}  // namespace

engine::Task<void> DailyFarmLogOfflineService::postBatch(std::int64_t farmId, DailyLogBatch batch,
                                                         std::function<void()> checking) {
  const nlohmann::ordered_json ordered = batch.toJson();
  const json body = json::parse(ordered.dump());
  json firstEntry = body["entries"].empty() ? json() : body["entries"][0];
  offline::OnlineCreate create{.kind = "daily_log_batch",
                               .subject = {{"farm_id", farmId}, {"log_date", batch.logDate}},
                               .path = farmPath(farmId) + "/batch",
                               .body = ordered,
                               .lookUp = batchLookUp(farmId, batch.logDate, std::move(firstEntry))};
  auto api = api_;
  auto posting = offline::createOnce(*api, std::move(create), std::move(checking));
  co_await posting;
}

engine::Task<std::optional<json>> DailyFarmLogOfflineService::saveViaApi(std::int64_t farmId, json payload,
                                                                         std::optional<std::int64_t> serverId) {
  auto api = api_;
  auto sending = serverId ? api->put(farmPath(farmId) + "/" + std::to_string(*serverId), payload)
                          : api->post(farmPath(farmId), payload);
  auto response = co_await sending;
  if (response.data.is_object()) co_return response.data;
  co_return std::nullopt;
}

engine::Task<DailyFarmLogSaveResult> DailyFarmLogOfflineService::saveLog(std::int64_t farmId, json payload,
                                                                         std::optional<std::string> localOutboxId,
                                                                         std::optional<std::int64_t> serverId) {
  const DateTime logDate = payloadLogDate(payload);
  const auto groupId = payloadGroupId(payload);
  const auto& outbox = offline::dailyFarmLogOutboxRepository();

  // A push is sending this log right now: a request of our own would race
  // it, and a create would meet the push's own ("A log for this date already
  // exists…"). The edit joins that row instead; the push's settlement sees
  // the newer version, and the next pass sends it as an update.
  auto uploading = outbox.getUploading(localOutboxId, serverId, farmId, logDate, groupId);
  const auto inFlight = co_await uploading;
  if (inFlight) localOutboxId = inFlight->localId;
  // The push may have delivered the row since the page read it: its server
  // id makes this save an update, not a second create.
  if (!inFlight && !serverId && localOutboxId) {
    auto reading = outbox.getByLocalId(*localOutboxId);
    const auto row = co_await reading;
    if (row && row->serverId) serverId = row->serverId;
  }

  bool online = false;
  if (!inFlight) {
    auto asking = isOnline();
    online = co_await asking;
  }
  if (online) {
    bool accepted = false;
    std::optional<json> answer;
    try {
      auto sending = saveViaApi(farmId, payload, serverId);
      answer = co_await sending;
      accepted = true;
    } catch (const ApiRequestError& e) {
      if (isRefusal(e)) throw;
      g_message("daily log: queued after a failed request: %s", e.what());
    } catch (const std::exception& e) {
      g_message("daily log: queued after a failed request: %s", e.what());
    }
    if (accepted) {
      // The record is at the back end: a failing cache or outbox write must
      // not turn that into a second, queued copy.
      if (answer) {
        try {
          auto caching = offline::DailyFarmLogLocalRepository().upsertFromServer(*answer);
          co_await caching;
        } catch (const std::exception& e) {
          g_warning("daily log: the saved record was not cached: %s", e.what());
        }
      }
      // A version of this log still waiting in the outbox is older than what
      // was just saved; settle it so the push neither resends old values nor
      // creates the record a second time.
      try {
        std::optional<DailyFarmLogOutboxEntry> waiting;
        if (localOutboxId) {
          auto reading = outbox.getByLocalId(*localOutboxId);
          waiting = co_await reading;
        }
        if (!waiting && serverId) {
          auto reading = outbox.getByServerId(*serverId);
          waiting = co_await reading;
        }
        if (waiting && isUnsent(waiting->syncStatus)) {
          std::optional<std::int64_t> id = answer ? platform::intAt(*answer, "id") : std::nullopt;
          if (!id) id = serverId ? serverId : waiting->serverId;
          if (id) {
            json record = answer ? *answer : payload;
            record["id"] = *id;
            auto settling = outbox.markSynced(waiting->localId, *id, record);
            co_await settling;
          } else {
            g_warning("daily log: outbox row %s left waiting: the answer carries no id", waiting->localId.c_str());
          }
        }
      } catch (const std::exception& e) {
        g_warning("daily log: the waiting outbox row was not settled: %s", e.what());
      }
      scheduleSync();
      co_return DailyFarmLogSaveResult{.localOutboxId = std::nullopt, .syncedOnline = true};
    }
  }

  DailyFarmLogOutboxEntry written;
  if (localOutboxId) {
    auto writing = outbox.update(farmId, groupId, *localOutboxId, logDate, payload, serverId);
    written = co_await writing;
  } else if (serverId) {
    auto reading = outbox.getByServerId(*serverId);
    auto existing = co_await reading;
    if (existing) {
      auto writing = outbox.update(farmId, groupId, existing->localId, logDate, payload, serverId);
      written = co_await writing;
    } else {
      auto creating = outbox.create(farmId, groupId, logDate, payload);
      auto created = co_await creating;
      auto writing = outbox.update(farmId, groupId, created.localId, logDate, payload, serverId);
      written = co_await writing;
    }
  } else {
    auto creating = outbox.create(farmId, groupId, logDate, payload);
    written = co_await creating;
  }
  scheduleSync();
  co_return DailyFarmLogSaveResult{.localOutboxId = written.localId, .syncedOnline = false};
}

engine::Task<std::optional<json>> DailyFarmLogOfflineService::loadLog(std::int64_t farmId,
                                                                      std::optional<std::string> localOutboxId,
                                                                      std::optional<std::string> date,
                                                                      std::optional<std::int64_t> serverId) {
  const auto& outbox = offline::dailyFarmLogOutboxRepository();
  if (localOutboxId) {
    auto reading = outbox.getByLocalId(*localOutboxId);
    if (auto row = co_await reading) co_return outboxRecord(*row, row->serverId);
  }
  if (serverId) {
    auto reading = outbox.getByServerId(*serverId);
    auto row = co_await reading;
    if (row && isUnsent(row->syncStatus)) co_return outboxRecord(*row, row->serverId ? row->serverId : serverId);
  }
  std::optional<DateTime> day;
  if (date) day = DateTime::parseIso(*date);
  // A text that is no calendar day names no log.
  if (!serverId && !day) co_return std::nullopt;
  if (!serverId) {
    auto reading = outbox.getUnsentForDay(farmId, *day);
    if (auto row = co_await reading) co_return outboxRecord(*row, row->serverId);
  }

  std::exception_ptr failure;
  auto asking = isOnline();
  if (co_await asking) {
    std::optional<json> found;
    bool answered = false;
    try {
      auto api = api_;
      if (serverId) {
        auto fetching = api->get(farmPath(farmId) + "/" + std::to_string(*serverId));
        auto response = co_await fetching;
        if (response.data.is_object()) found = response.data;
      } else {
        auto fetching = api->get(farmPath(farmId), {{"start_date", *date}, {"end_date", *date}});
        auto response = co_await fetching;
        const json& items = platform::arrayAt(response.data, "items");
        if (!items.empty() && items.front().is_object()) found = items.front();
      }
      answered = true;
    } catch (const ApiRequestError& e) {
      if (serverId && e.kind() == ApiErrorKind::badResponse && e.statusCode() == 404)
        answered = true;
      else
        failure = std::current_exception();
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
    if (answered) {
      if (found) {
        try {
          auto caching = offline::DailyFarmLogLocalRepository().upsertFromServer(*found);
          co_await caching;
        } catch (const std::exception& e) {
          g_warning("daily log: the loaded record was not cached: %s", e.what());
        }
      }
      co_return found;
    }
  }

  // Offline, or the request failed: the copy cached on this device.
  auto reading = offline::DailyFarmLogLocalRepository().getByFarm(farmId);
  const auto cached = co_await reading;
  if (serverId)
    for (const auto& log : cached)
      if (log.serverId == *serverId) co_return cachedRecord(log);
  if (day)
    for (const auto& log : cached)
      if (log.logDate.isSameDay(*day)) co_return cachedRecord(log);
  // A log named by its id surely exists somewhere: offering a new one in its
  // place would duplicate it. A day without a copy here is simply new.
  if (serverId && failure) std::rethrow_exception(failure);
  if (serverId) throw DailyLogUnavailable();
  co_return std::nullopt;
}

engine::Task<DailyFarmLogSaveResult> DailyFarmLogOfflineService::saveLogTexts(std::int64_t farmId, std::string dateText,
                                                                              std::vector<std::string> fieldTexts,
                                                                              std::optional<std::string> localOutboxId,
                                                                              std::optional<std::int64_t> serverId) {
  json record = dailyLogRecordOfTexts(dateText, fieldTexts);
  auto saving = saveLog(farmId, std::move(record), std::move(localOutboxId), serverId);
  co_return co_await saving;
}

engine::Task<std::optional<DailyLogFormValues>> DailyFarmLogOfflineService::loadLogValues(
    std::int64_t farmId, std::optional<std::string> localOutboxId, std::optional<std::string> date,
    std::optional<std::int64_t> serverId) {
  auto loading = loadLog(farmId, std::move(localOutboxId), std::move(date), serverId);
  auto record = co_await loading;
  if (!record) co_return std::nullopt;
  co_return DailyLogFormValues::fromJson(*record);
}

engine::Task<DailyFarmLogSaveResult> DailyFarmLogOfflineService::saveNewLog(DailyFarmLogDraft draft) {
  auto saving = saveLog(draft.farmId, draft.toJson());
  co_return co_await saving;
}

}  // namespace hub::daily_logs
