#pragma once
// BaseLocalRepository<Model>: the common base of the repositories of synced
// entity tables. It reads the current owner's live rows of its table and
// creates rows under a fresh local id (a UUID version 4) in state pending.
// Derived classes say how a model maps to a row and back. A repository holds
// no state beyond its table name; keep it alive while its tasks run.

#include <string>
#include <utility>
#include <vector>

#include "core/offline/local_database.h"
#include "core/offline/local_database_unavailable.h"
#include "core/offline/local_owner.h"
#include "core/offline/row_values.h"
#include "core/offline/sync_status.h"
#include "engine/async/task.h"
#include "platform/crypto/uuid.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

template <typename Model>
class BaseLocalRepository {
 public:
  explicit BaseLocalRepository(std::string tableName) : tableName_(std::move(tableName)) {}
  virtual ~BaseLocalRepository() = default;

  const std::string& tableName() const { return tableName_; }

  // The current owner's rows without a local deletion, most recently updated
  // first; empty without a database. A row that cannot be read fails the call.
  engine::Task<std::vector<Model>> getAllLocal() const {
    std::vector<Model> models;
    auto db = LocalDatabase::databaseIfReady();
    if (!db) co_return models;
    std::string where = "deleted_at IS NULL";
    platform::sqlite::Args args;
    LocalOwner::restrict(where, args);
    auto reading = db->query(tableName_, {.where = where, .whereArgs = args, .orderBy = "updated_at DESC"});
    auto rows = co_await reading;
    models.reserve(rows.size());
    for (const auto& row : rows) models.push_back(fromDbMap(row));
    co_return models;
  }

  // Stores `item` as a new pending row: the id, times and version it carries
  // are replaced; server id, server version and deletion time are kept.
  engine::Task<Model> createLocal(Model item) const { return createLocalAt(std::move(item), nowMillis()); }

  // As createLocal, created at `now` (milliseconds since the epoch): for
  // records whose own dates default to the moment they were made.
  engine::Task<Model> createLocalAt(Model item, std::int64_t now) const {
    auto db = LocalDatabase::databaseIfReady();
    if (!db) throw LocalDatabaseUnavailable();
    Row row = toDbMap(item, platform::uuidV4(), SyncStatus::pending);
    row["created_at"] = now;
    row["updated_at"] = now;
    row["local_version"] = 1;
    Row stored = row;
    LocalOwner::stamp(row);
    auto inserting = db->insert(tableName_, std::move(row));
    co_await inserting;
    co_return fromDbMap(stored);
  }

  virtual Row toDbMap(const Model& item, const std::string& id, SyncStatus status) const = 0;
  virtual Model fromDbMap(const Row& row) const = 0;

 private:
  std::string tableName_;
};

}  // namespace hub::offline
