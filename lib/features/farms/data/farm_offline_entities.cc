#include "features/farms/data/farm_offline_entities.h"

#include "core/network/farm_paths.h"
#include "core/network/image_upload.h"
#include "core/offline/sync_pass.h"
#include "core/offline/sync_pull.h"
#include "core/utils/upload_file_check.h"
#include "features/farms/data/pending_farm_logo.h"
#include "platform/intl/date_time.h"

namespace hub::farms {

using engine::Task;
using nlohmann::json;
using offline::OfflineEntity;
using offline::OfflineRequest;
using offline::PushTarget;
using platform::sqlite::Row;

namespace {

// The logo a new farm goes up with. A logo picked offline is uploaded first
// and its address written to the row at once, so a create that fails later
// does not upload the image again; a copy that is gone or no image any more
// is dropped rather than holding the farm back for ever.
Task<json> farmLogoForUpload(offline::SyncPass& pass, Row row) {
  json logo = row.value("logo_url", json());
  if (!logo.is_string() || logo.get<std::string>().empty()) co_return json();
  const std::string stored = logo.get<std::string>();
  if (!offline::isPendingLogo(stored)) co_return logo;
  const std::string path = offline::pendingLogoPath(stored);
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
  offline::discardPendingLogo(stored);
  co_return address;
}

Task<json> farmCreateWithLogo(offline::SyncPass& pass, Row row, json body) {
  auto logoReady = farmLogoForUpload(pass, std::move(row));
  json logo = co_await logoReady;
  if (logo.is_string()) body["logo_url"] = logo;
  co_return body;
}

json farmUploadBody(const Row& r) {
  return offline::pickColumns(r, {"name", "description", "location", "latitude", "longitude", "total_area"});
}

std::string farmUploadPath(const PushTarget& t) { return farm_paths::farm(t.serverId); }

json farmLogDateText(const json& v) {
  if (v.is_number_integer())
    return platform::DateTime::fromMillisecondsSinceEpoch(v.get<std::int64_t>(), true).toIso8601();
  if (offline::isBlank(v)) return json();
  return v;
}

json firstFilledColumn(const Row& r, const char* a, const char* b) {
  json v = r.value(a, json());
  return offline::isBlank(v) ? r.value(b, json()) : v;
}

json farmLogUploadBody(const Row& r) {
  return {{"weather_conditions", firstFilledColumn(r, "weather", "weather_conditions")},
          {"activities", firstFilledColumn(r, "title", "activities")},
          {"observations", r.value("observations", json())},
          {"notes", r.value("notes", json())}};
}

std::string farmLogsUploadPath(const PushTarget& t) { return farm_paths::child(t.parentServerId, "logs"); }

}  // namespace

const OfflineEntity& farmOfflineEntity() {
  static const OfflineEntity entity{
      .table = "farms",
      .columns = offline::syncedColumns({{"name", "TEXT NOT NULL"},
                                         {"description", "TEXT"},
                                         {"location", "TEXT"},
                                         {"latitude", "REAL"},
                                         {"longitude", "REAL"},
                                         {"total_area", "REAL"},
                                         {"farm_type", "TEXT", {5}},
                                         {"status", "TEXT DEFAULT 'active'", {5}},
                                         {"logo_url", "TEXT", {9}}}),
      .indexes = offline::syncIndexes("farms"),
      // A deleted farm kept on the conflict page goes up with the changes.
      .conflicts = {.keptDeletion = "modified"},
      .push =
          {
              // A deleted farm (deleted_at) goes up with the changes, as a
              // DELETE; a refusal makes the row "error" and it backs off.
              .changes = {.where = "", .retryErrors = true, .onFailure = offline::FailurePolicy::markError},
              .create = OfflineRequest{.path = [](const PushTarget&) { return std::string("/farmers/farms"); },
                                       .body = farmUploadBody},
              .update = OfflineRequest{.method = "PUT", .path = farmUploadPath, .body = farmUploadBody},
              .remove = farmUploadPath,
              .marksSyncing = offline::MarksSyncing::createsOnly,
              // The farmer's own farms: a farm sent before is found by what it sent.
              .findCreate =
                  offline::OfflineCreateLookup{
                      .listPath = [](const PushTarget&) { return std::string("/farmers/farms"); },
                      .sinceKey = "updated_since"},
              .prepareCreate = farmCreateWithLogo,
          },
      .pull = offline::OfflinePull{.path = "/farmers/farms",
                                   .copiedFields = {"name", "description", "location", "latitude", "longitude",
                                                    "total_area", "farm_type", "status", "logo_url"},
                                   .everyPass = true},
  };
  return entity;
}

const OfflineEntity& farmLogOfflineEntity() {
  static const OfflineEntity entity{
      .table = "farm_logs",
      .columns = offline::syncedColumns({{"farm_id", "TEXT NOT NULL"},
                                         {"log_type", "TEXT NOT NULL"},
                                         {"log_date", "INTEGER NOT NULL"},
                                         {"notes", "TEXT"},
                                         {"data", "TEXT"}}),
      // The relation is recorded only; foreign-key enforcement stays off.
      .constraints = {"FOREIGN KEY (farm_id) REFERENCES farms(id) ON DELETE CASCADE"},
      .indexes = {{"idx_farm_logs_farm_id", "farm_id"}, {"idx_farm_logs_sync_status", "sync_status"}},
      .parent = offline::OfflineParent{.table = "farms", .localIdColumn = "farm_id"},
      .push =
          {
              .changes = {.reportsProgress = false},
              .create = OfflineRequest{.path = farmLogsUploadPath,
                                       .body =
                                           [](const Row& r) {
                                             json body = farmLogUploadBody(r);
                                             body["log_date"] = farmLogDateText(r.value("log_date", json()));
                                             return body;
                                           }},
              .update = OfflineRequest{.method = "PUT",
                                       .path =
                                           [](const PushTarget& t) {
                                             return farmLogsUploadPath(t) + "/" + std::to_string(t.serverId);
                                           },
                                       .body = farmLogUploadBody},
              // The farm's logs; the server may write the date in a form of its own.
              .findCreate = offline::OfflineCreateLookup{.listPath = farmLogsUploadPath,
                                                         .identifyingKeys = {"activities", "notes"}},
          },
  };
  return entity;
}

}  // namespace hub::farms
