/*
 * Saves health scans to the local database and lists them for one farm. Both methods first ask for
 * the open database and finish quietly if there is none. Rows are stamped through `LocalOwner`
 * when written and restricted through it when read, so the two calls have to stay paired.
 */
#include "core/offline/health_scan_history_repository.h"

#include <glib.h>

#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "platform/crypto/uuid.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

namespace {
constexpr const char* kHistoryTable = "health_scan_history";
}

engine::Task<void> HealthScanHistoryRepository::saveAssessment(std::int64_t farmServerId,
                                                               std::optional<std::string> imagePath,
                                                               ai::HealthAssessmentResult result) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  auto row =
      HealthScanHistoryEntry::fromAssessment(farmServerId, platform::uuidV4(), std::move(imagePath), result).toDbMap();
  // Must come before the insert, which takes the row by move.
  LocalOwner::stamp(row);
  auto writing = db->insert(kHistoryTable, std::move(row), platform::sqlite::ConflictAlgorithm::Replace);
  co_await writing;
}

engine::Task<std::vector<HealthScanHistoryEntry>> HealthScanHistoryRepository::listForFarm(
    std::int64_t farmServerId) const {
  std::vector<HealthScanHistoryEntry> entries;
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return entries;
  std::string where = "farm_server_id = ?";
  platform::sqlite::Args args{farmServerId};
  // Works on both the clause and its arguments, so it has to run before the query copies them.
  LocalOwner::restrict(where, args);
  // The limit counts rows before they are decoded: with 50 rows fetched and 2 unreadable, 48
  // entries are returned.
  auto reading =
      db->query(kHistoryTable, {.where = where, .whereArgs = args, .orderBy = "scanned_at DESC", .limit = 50});
  auto rows = co_await reading;
  for (const auto& row : rows) {
    // The try sits inside the loop so that one bad row costs only itself.
    try {
      entries.push_back(HealthScanHistoryEntry::fromDbMap(row));
    } catch (const std::exception& e) {
      g_warning("health scan history: a stored scan was skipped: %s", e.what());
    }
  }
  co_return entries;
}

}  // namespace hub::offline
