#pragma once
// DailyFarmLogOfflineService: saves and loads daily farm logs offline-first.
// Online a save goes straight to the back end and its answer is cached; when
// the device is offline, or the request fails in transit, times out or meets
// a server fault (5xx), the record waits in the daily-log outbox for the sync.
// A refusal of the record itself (4xx other than 401, 408 and 429, for example
// "already exists") reaches the caller and nothing is queued: the push would
// only meet it again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/offline/offline_saving.h"
#include "engine/async/life.h"
#include "engine/async/task.h"
#include "features/daily_logs/data/daily_farm_log_draft.h"
#include "features/daily_logs/data/daily_farm_log_save_result.h"
#include "features/daily_logs/data/daily_log_batch.h"
#include "features/daily_logs/data/daily_log_entry.h"
#include "features/daily_logs/data/daily_log_form_values.h"
#include "platform/state/provider.h"

namespace hub::daily_logs {

// The daily records' list shows them 24 a page.
inline constexpr int kDailyLogsPageSize = 24;

// One page of the farm's daily records as the back end answered it.
struct DailyLogListPage {
  std::vector<DailyLogEntry> records;  // the objects of "items", in the answer's order
  std::int64_t total = 0;
};

// Its coroutines are bound to its life, which ends with its provider: a save
// or load still waiting then is dropped, never resumed after what it was
// given (the client, the connectivity, the sync) has gone.
class DailyFarmLogOfflineService : public engine::LifeOwner {
 public:
  DailyFarmLogOfflineService(std::shared_ptr<ApiClient> api, offline::OfflineSaving saving)
      : api_(std::move(api)), saving_(std::move(saving)) {}
  ~DailyFarmLogOfflineService() { dispose(); }
  void dispose() { endLife(); }

  // Fails before any request or write when "log_date" is neither ISO-8601
  // text nor an integer of epoch milliseconds or "group_id" is not an
  // integer, when the back end refuses the record (ApiRequestError with a 4xx
  // status other than 401, 408 and 429), and when the outbox cannot be written.
  engine::Task<DailyFarmLogSaveResult> saveLog(std::int64_t farmId, nlohmann::json payload,
                                               std::optional<std::string> localOutboxId = {},
                                               std::optional<std::int64_t> serverId = {});
  // The form's log: its day and its fields' texts (in the order of
  // dailyLogFields()) made into the record (dailyLogRecordOfTexts), as
  // saveLog; fails before any request when a text is refused.
  engine::Task<DailyFarmLogSaveResult> saveLogTexts(std::int64_t farmId, std::string dateText,
                                                    std::vector<std::string> fieldTexts,
                                                    std::optional<std::string> localOutboxId = {},
                                                    std::optional<std::int64_t> serverId = {});
  // A new log from the form's draft, as saveLog.
  engine::Task<DailyFarmLogSaveResult> saveNewLog(DailyFarmLogDraft draft);

  // The record, or none when there is no such log (a day without a record, a
  // server id the back end does not know, a date that is not a day). Local
  // versions that have not reached the server win over the server's; a
  // network failure falls back to the cached copy. Fails with the request's
  // error, or DailyLogUnavailable offline, when a log named by its server id
  // can be found nowhere.
  engine::Task<std::optional<nlohmann::json>> loadLog(std::int64_t farmId,
                                                      std::optional<std::string> localOutboxId = {},
                                                      std::optional<std::string> date = {},
                                                      std::optional<std::int64_t> serverId = {});

  // loadLog, read as the form shows it.
  engine::Task<std::optional<DailyLogFormValues>> loadLogValues(std::int64_t farmId,
                                                                std::optional<std::string> localOutboxId = {},
                                                                std::optional<std::string> date = {},
                                                                std::optional<std::int64_t> serverId = {});

  // GET "…/daily-logs" by `pageSize`, page from 1, limited to one group (0:
  // whole-farm records) when given. Fails with the request's error.
  engine::Task<DailyLogListPage> listLogs(std::int64_t farmId, int page, int pageSize,
                                          std::optional<std::int64_t> groupId);
  // GET "…/daily-logs/missed" over the last `days`: the answer's "count" (0
  // without one). Fails with the request's error.
  engine::Task<std::int64_t> missedLogCount(std::int64_t farmId, int days);
  // DELETE the log on the server, then forget its cached copy. Fails with the
  // request's error; a cache that cannot be cleared only logs a warning (the
  // server's copy is gone, and the next pull drops it).
  engine::Task<void> deleteLog(std::int64_t farmId, std::int64_t serverId);
  // POST "…/daily-logs/batch" with the day's logs of several groups, online
  // only (nothing is cached or queued), once: after a lost answer the first
  // group's log of that day is looked up before anything is posted again
  // (`checking` is called while it is). Fails with the request's error, or
  // offline::CreateNotConfirmed when the lookup could not tell.
  engine::Task<void> postBatch(std::int64_t farmId, DailyLogBatch batch, std::function<void()> checking = {});

 private:
  engine::Task<std::optional<nlohmann::json>> saveViaApi(std::int64_t farmId, nlohmann::json payload,
                                                         std::optional<std::int64_t> serverId);
  engine::Task<bool> isOnline();
  void scheduleSync();

  std::shared_ptr<ApiClient> api_;
  offline::OfflineSaving saving_;
};

std::shared_ptr<DailyFarmLogOfflineService> createDailyFarmLogOfflineService(platform::Ref ref);

inline const auto dailyFarmLogOfflineServiceProvider = platform::Provider<std::shared_ptr<DailyFarmLogOfflineService>>(
    createDailyFarmLogOfflineService, "dailyFarmLogOfflineServiceProvider");

}  // namespace hub::daily_logs
