#pragma once
// FarmLocalRepository: the current user's farms in `farms`: farms created
// offline waiting for upload and synced copies of server farms.

#include <optional>
#include <string>

#include "core/offline/base_local_repository.h"
#include "core/offline/local_farm.h"

namespace hub::offline {

class FarmLocalRepository : public BaseLocalRepository<LocalFarm> {
public:
  FarmLocalRepository() : BaseLocalRepository("farms") {}

  // A new pending farm, status "active". Throws LocalDatabaseUnavailable
  // without a database.
  engine::Task<LocalFarm>
  createFarm(std::string name, std::optional<std::string> description = {},
             std::optional<std::string> location = {},
             std::optional<double> latitude = {},
             std::optional<double> longitude = {},
             std::optional<double> totalArea = {}) const;
  // The live farm with that server id, or none.
  engine::Task<std::optional<LocalFarm>>
  getByServerId(std::int64_t serverId) const;

  Row toDbMap(const LocalFarm &farm, const std::string &id,
              SyncStatus status) const override;
  LocalFarm fromDbMap(const Row &row) const override;
};

} // namespace hub::offline
