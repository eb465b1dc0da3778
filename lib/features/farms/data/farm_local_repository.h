#pragma once
// FarmLocalRepository: the current user's farms in `farms`: farms created
// offline waiting for upload and synced copies of server farms.

#include <optional>
#include <string>

#include "core/offline/base_local_repository.h"
#include "features/farms/data/local_farm.h"

namespace hub::offline {

class FarmLocalRepository : public BaseLocalRepository<LocalFarm> {
 public:
  FarmLocalRepository() : BaseLocalRepository("farms") {}

  // A new pending farm, status "active". `logoUrl` is an uploaded logo's
  // address or a pending logo (pending_farm_logo.h). Throws
  // LocalDatabaseUnavailable without a database.
  engine::Task<LocalFarm> createFarm(std::string name, std::optional<std::string> description = {},
                                     std::optional<std::string> location = {}, std::optional<double> latitude = {},
                                     std::optional<double> longitude = {}, std::optional<double> totalArea = {},
                                     std::optional<std::string> logoUrl = {}) const;
  // The live farm with that server id, or none.
  engine::Task<std::optional<LocalFarm>> getByServerId(std::int64_t serverId) const;

  Row toDbMap(const LocalFarm& farm, const std::string& id, SyncStatus status) const override;
  LocalFarm fromDbMap(const Row& row) const override;
};

}  // namespace hub::offline
