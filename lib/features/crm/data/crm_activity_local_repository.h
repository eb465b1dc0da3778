#pragma once
// CrmActivityLocalRepository: activities added to CRM leads while offline,
// in `crm_activities`, until the push.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"

namespace hub::offline {

class CrmActivityLocalRepository {
 public:
  // A new pending activity (type "note" unless given; a "summary" is
  // required). Gives "id" (the local id), the activity's entries (its own
  // "id" wins) and "sync_status" "pending".
  engine::Task<nlohmann::json> createLocal(nlohmann::json activity, std::optional<std::string> leadLocalId = {},
                                           std::optional<std::int64_t> leadServerId = {}) const;
  engine::Task<std::vector<nlohmann::json>> pendingActivities() const;
  // The activities of one lead (by its local id or its server id) that wait
  // for the push, oldest first, each as createLocal gave it.
  engine::Task<std::vector<nlohmann::json>> pendingForLead(std::optional<std::string> leadLocalId,
                                                           std::optional<std::int64_t> leadServerId) const;
  engine::Task<void> markSynced(std::string localId, std::int64_t serverId) const;
};

const CrmActivityLocalRepository& crmActivityLocalRepository();

}  // namespace hub::offline
