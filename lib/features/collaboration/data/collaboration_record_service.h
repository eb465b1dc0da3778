#pragma once
// CollaborationRecordService: a collaboration's hatch, loss and activity
// records. Hatch and loss records are created once: online through the
// create that looks a lost answer up before posting again; when the request
// cannot have been answered (no link, no connection, a time-out) the record
// waits on the device for the push instead, and when it may have reached
// the server what was sent is kept so that the push looks it up first. A
// refusal or a server error is raised and nothing is kept. Activity records
// are online only.

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "core/network/api_client.h"
#include "core/offline/offline_saving.h"
#include "features/collaboration/data/collaboration_record_entries.h"
#include "platform/state/provider.h"

namespace hub::collaboration {

// Offline, when the device could not keep the record either.
inline constexpr const char* kNoConnection = "No internet connection";

class CollaborationRecordService {
 public:
  CollaborationRecordService(std::shared_ptr<ApiClient> api, offline::OfflineSaving saving)
      : api_(std::move(api)), saving_(std::move(saving)) {}

  // POST "/collaborations/<id>/hatch-records", or the device's row. A
  // failure of the device's write raises the request's failure.
  engine::Task<offline::SavedWhere> recordHatch(std::int64_t id, HatchEntry entry) const;
  // POST "/collaborations/<id>/loss-records", the same way.
  engine::Task<offline::SavedWhere> recordLoss(std::int64_t id, LossEntry entry) const;

  // POST "/collaborations/<id>/activity-records".
  engine::Task<void> addActivity(std::int64_t id, ActivityEntry entry) const;
  // PATCH or DELETE ".../activity-records/<recordId>"; true when the change
  // waits for another member's approval (202).
  engine::Task<bool> editActivity(std::int64_t id, std::int64_t recordId, ActivityEntry entry) const;
  engine::Task<bool> deleteActivity(std::int64_t id, std::int64_t recordId) const;

 private:
  struct Create;
  engine::Task<offline::SavedWhere> createOnceOrKeep(const Create& create) const;

  std::shared_ptr<ApiClient> api_;
  offline::OfflineSaving saving_;
};

std::shared_ptr<CollaborationRecordService> createCollaborationRecordService(platform::Ref ref);

inline const auto collaborationRecordServiceProvider = platform::Provider<std::shared_ptr<CollaborationRecordService>>(
    createCollaborationRecordService, "collaborationRecordServiceProvider");

}  // namespace hub::collaboration
