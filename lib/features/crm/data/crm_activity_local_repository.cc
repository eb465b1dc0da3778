/*
 * Saves activities recorded for CRM leads as rows of one SQLite table and gives back those still
 * waiting for the push. A row starts as pending; both reads select it while its status is pending
 * or modified, and markSynced takes it out of their reach. New rows are stamped with the local
 * owner, and the reads are restricted by it. Without a ready database creating throws, while the
 * reads give an empty list and markSynced does nothing.
 */
#include "features/crm/data/crm_activity_local_repository.h"

#include "core/offline/local_database.h"
#include "core/offline/local_database_unavailable.h"
#include "core/offline/local_owner.h"
#include "core/offline/row_values.h"
#include "core/offline/sync_status.h"
#include "platform/crypto/uuid.h"
#include "platform/json/json_values.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

namespace {
constexpr const char* kActivitiesTable = "crm_activities";
}

engine::Task<nlohmann::json> CrmActivityLocalRepository::createLocal(nlohmann::json activity,
                                                                     std::optional<std::string> leadLocalId,
                                                                     std::optional<std::int64_t> leadServerId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) throw LocalDatabaseUnavailable(kOfflineCrmUnavailableMessage);
  const auto now = nowMillis();
  const std::string id = platform::uuidV4();
  // An absent member and a JSON null both become SQL NULL, so the type default and the NOT NULL
  // refusal treat them alike.
  auto text = [&](const char* key) -> Value {
    const auto* v = platform::member(activity, key);
    return v && !v->is_null() ? Value(platform::textAsReceived(*v)) : Value(nullptr);
  };
  // The default "note" goes into the column only. The payload keeps the activity as given, and
  // pendingForLead fills a missing type from the column.
  Value type = text("activity_type");
  Row row = {
      {"id", id},
      {"lead_local_id", orNull(leadLocalId)},
      {"lead_server_id", orNull(leadServerId)},
      {"activity_type", type.is_null() ? Value("note") : type},
      {"summary", text("summary")},  // NOT NULL: an activity without one is refused
      {"payload_json", activity.dump()},
      {"sync_status", syncStatusText(SyncStatus::pending)},
      {"local_version", 1},
      {"created_at", now},
      {"updated_at", now},
  };
  // The stamp has to come before the insert, since the owner-restricted reads look for it in the
  // stored row.
  LocalOwner::stamp(row);
  auto inserting = db->insert(kActivitiesTable, row);
  co_await inserting;
  nlohmann::json result = {{"id", id}};
  if (activity.is_object())
    for (auto& [key, value] : activity.items()) result[key] = value;
  // Set after the copy, so a "sync_status" among the activity's own entries cannot replace the
  // real state.
  result["sync_status"] = syncStatusText(SyncStatus::pending);
  co_return result;
}

engine::Task<std::vector<nlohmann::json>> CrmActivityLocalRepository::pendingActivities() const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return Rows{};
  std::string where = "sync_status IN ('pending', 'modified')";
  platform::sqlite::Args args;
  LocalOwner::restrict(where, args);
  auto reading = db->query(kActivitiesTable, {.where = where, .whereArgs = args});
  co_return co_await reading;
}

engine::Task<std::vector<nlohmann::json>> CrmActivityLocalRepository::pendingForLead(
    std::optional<std::string> leadLocalId, std::optional<std::int64_t> leadServerId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db || (!leadLocalId && !leadServerId)) co_return std::vector<nlohmann::json>{};
  std::string where = "sync_status IN ('pending', 'modified') AND (lead_local_id = ? OR lead_server_id = ?)";
  // An id left out is bound as NULL, and in SQL a comparison with NULL is never true, so only the
  // given id can match.
  platform::sqlite::Args args{orNull(leadLocalId), orNull(leadServerId)};
  LocalOwner::restrict(where, args);
  auto reading = db->query(kActivitiesTable, {.where = where, .whereArgs = args, .orderBy = "created_at"});
  const auto rows = co_await reading;
  std::vector<nlohmann::json> activities;
  activities.reserve(rows.size());
  for (const auto& row : rows) {
    nlohmann::json activity = nlohmann::json::object();
    const auto payload = row.value("payload_json", nlohmann::json());
    if (payload.is_string()) {
      // Parsing without exceptions gives a discarded value for malformed text. That is no object,
      // so the activity stays empty and is filled from the columns below.
      auto parsed = nlohmann::json::parse(payload.get<std::string>(), nullptr, false);
      if (parsed.is_object()) activity = std::move(parsed);
    }
    // Written after the payload, so the row's local id replaces any "id" in it; markSynced finds
    // the row by this id.
    activity["id"] = row["id"];
    if (!activity.contains("activity_type")) activity["activity_type"] = row["activity_type"];
    if (!activity.contains("summary")) activity["summary"] = row["summary"];
    activity["sync_status"] = row["sync_status"];
    activities.push_back(std::move(activity));
  }
  co_return activities;
}

engine::Task<void> CrmActivityLocalRepository::markSynced(std::string localId, std::int64_t serverId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  // The row is matched by its local id alone; an unknown id changes nothing and raises no error.
  auto writing = db->update(
      kActivitiesTable,
      {{"server_id", serverId}, {"sync_status", syncStatusText(SyncStatus::synced)}, {"updated_at", nowMillis()}},
      "id = ?", {localId});
  co_await writing;
}

const CrmActivityLocalRepository& crmActivityLocalRepository() {
  static const CrmActivityLocalRepository instance;
  return instance;
}

}  // namespace hub::offline
