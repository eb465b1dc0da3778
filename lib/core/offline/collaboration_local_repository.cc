/*
 * Creates collaborations and maps them to rows and back. A new one goes through createLocal, which
 * has toDbMap build the row, stores it and returns what fromDbMap reads from a copy, so the two
 * mappings must agree on column names.
 */
#include "core/offline/collaboration_local_repository.h"

namespace hub::offline {

engine::Task<LocalCollaboration> CollaborationLocalRepository::createCollaboration(std::string currency,
                                                                                   std::string name,
                                                                                   std::string purpose) const {
  LocalCollaboration collaboration;
  collaboration.currency = std::move(currency);
  collaboration.name = std::move(name);
  collaboration.purpose = std::move(purpose);
  // These times do not reach the table: createLocalAt overwrites created_at and updated_at with
  // its own clock reading.
  collaboration.createdAt = collaboration.updatedAt = DateTime::now();
  auto creating = createLocal(std::move(collaboration));
  co_return co_await creating;
}

// The id and status come from the arguments, so c.id and c.syncStatus are ignored; that lets
// createLocalAt store the item as pending under a fresh UUID.
Row CollaborationLocalRepository::toDbMap(const LocalCollaboration& c, const std::string& id,
                                          SyncStatus status) const {
  return {
      {"id", id},
      {"server_id", orNull(c.serverId)},
      {"name", c.name},
      {"purpose", c.purpose},
      {"status", c.status},
      {"distribution_mode", c.distributionMode},
      {"currency", c.currency},
      {"sync_status", syncStatusText(status)},
      {"local_version", c.localVersion},
      {"server_version", orNull(c.serverVersion)},
      {"created_at", toMillis(c.createdAt)},
      {"updated_at", toMillis(c.updatedAt)},
      {"deleted_at", toMillis(c.deletedAt)},
  };
}

LocalCollaboration CollaborationLocalRepository::fromDbMap(const Row& row) const {
  LocalCollaboration c;
  c.id = requireText(row, "id");
  c.serverId = optionalInt(row, "server_id");
  c.name = requireText(row, "name");
  c.purpose = requireText(row, "purpose");
  // Status, distribution mode and currency come with fallback values, unlike the id, name and
  // purpose, which are required.
  c.status = textOr(row, "status", "active");
  c.distributionMode = textOr(row, "distribution_mode", "proportional");
  c.currency = textOr(row, "currency", "MWK");
  // The null default lets a row without this column reach syncStatusFromColumn.
  c.syncStatus = syncStatusFromColumn(row.value("sync_status", Value()));
  c.localVersion = requireInt(row, "local_version");
  c.serverVersion = optionalInt(row, "server_version");
  c.createdAt = requireDateTime(row, "created_at");
  c.updatedAt = requireDateTime(row, "updated_at");
  c.deletedAt = optionalDateTime(row, "deleted_at");
  return c;
}

}  // namespace hub::offline
