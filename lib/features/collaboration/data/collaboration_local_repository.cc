/*
 * Creates collaborations on the device and converts them to and from database rows. The two
 * conversions form a pair: a column added to one must be added to the other, or its value is lost
 * on the way.
 */
#include "features/collaboration/data/collaboration_local_repository.h"

namespace hub::offline {

engine::Task<LocalCollaboration> CollaborationLocalRepository::createCollaboration(std::string currency,
                                                                                   std::string name,
                                                                                   std::string purpose) const {
  LocalCollaboration collaboration;
  collaboration.currency = std::move(currency);
  collaboration.name = std::move(name);
  collaboration.purpose = std::move(purpose);
  // One clock reading serves both times, so they start out equal; two separate calls could differ.
  collaboration.createdAt = collaboration.updatedAt = DateTime::now();
  auto creating = createLocal(std::move(collaboration));
  co_return co_await creating;
}

Row CollaborationLocalRepository::toDbMap(const LocalCollaboration& c, const std::string& id, SyncStatus status) const {
  Row row = {
      {"name", c.name},         {"purpose", c.purpose}, {"status", c.status}, {"distribution_mode", c.distributionMode},
      {"currency", c.currency},
  };
  // The id and sync status come from the arguments; c.status above is a different thing, the
  // collaboration's own state, such as "active".
  c.writeSyncColumns(row, id, status);
  return row;
}

LocalCollaboration CollaborationLocalRepository::fromDbMap(const Row& row) const {
  LocalCollaboration c;
  c.readSyncColumns(row);
  c.name = requireText(row, "name");
  c.purpose = requireText(row, "purpose");
  // These three columns have a fallback, unlike the name and purpose, which are read as required.
  c.status = textOr(row, "status", "active");
  c.distributionMode = textOr(row, "distribution_mode", "proportional");
  c.currency = textOr(row, "currency", "MWK");
  return c;
}

}  // namespace hub::offline
