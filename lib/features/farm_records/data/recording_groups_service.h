#pragma once
// RecordingGroupsService: the recording-group endpoints of a farm
// ("/farmers/farms/<farm>/recording-groups"). It hands back the decoded
// answers and catches nothing; screens decide what a failure shows.
//
// In a form, inside a member coroutine of the form's state:
//   auto loading = ref().read(recordingGroupsServiceProvider)->list(farmId);
//   groups_ = co_await loading;   // on failure: keep the groups shown

#include <cstdint>
#include <memory>
#include <vector>

#include "core/network/api_client.h"
#include "features/farm_records/data/recording_group.h"
#include "features/farm_records/data/recording_group_draft.h"
#include "platform/state/provider.h"

namespace hub::farm_records {

class RecordingGroupsService {
 public:
  explicit RecordingGroupsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The groups in the order the back end lists them. An answer that is not
  // an array counts as no groups (elements that are not objects are skipped);
  // a failed request raises its error.
  engine::Task<std::vector<RecordingGroup>> list(std::int64_t farmId);
  // POST with `sort_order` (the caller passes the number of groups it lists).
  engine::Task<void> add(std::int64_t farmId, RecordingGroupDraft draft, std::int64_t sortOrder);
  // PUT without `sort_order`.
  engine::Task<void> update(std::int64_t farmId, std::int64_t groupId, RecordingGroupDraft draft);
  engine::Task<void> remove(std::int64_t farmId, std::int64_t groupId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<RecordingGroupsService> createRecordingGroupsService(platform::Ref ref);

inline const auto recordingGroupsServiceProvider = platform::Provider<std::shared_ptr<RecordingGroupsService>>(
    createRecordingGroupsService, "recordingGroupsServiceProvider");

}  // namespace hub::farm_records
