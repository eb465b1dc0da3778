#include "features/flock_records/presentation/pages/record_group_selection.h"

#include <algorithm>

#include "features/farm_records/data/recording_groups_service.h"
#include "features/farm_records/presentation/widgets/record_for_choice.h"

namespace hub::flock_records {

using farm_records::recordGroupError;
using farm_records::RecordingGroup;
using farm_records::RecordingGroupsService;

void RecordGroupSelection::setByGroup(bool on) {
  byGroup = on;
  error.reset();
  if (!on) groupId.reset();
}

void RecordGroupSelection::select(std::optional<std::int64_t> id) {
  groupId = id;
  error.reset();
}

void RecordGroupSelection::finishLoad(std::optional<std::vector<RecordingGroup>> loaded) {
  loading = false;
  if (!loaded) return;
  groups = std::move(*loaded);
  if (groupId && std::none_of(groups.begin(), groups.end(), [&](const auto& g) { return g.id == groupId; }))
    groupId.reset();
  // Without groups the chips can only show "Whole farm"; so is the record.
  if (groups.empty()) setByGroup(false);
}

bool RecordGroupSelection::validate() {
  error = recordGroupError(byGroup, groupId);
  return !error;
}

engine::Task<std::optional<std::vector<RecordingGroup>>> tryLoadRecordingGroups(
    std::shared_ptr<RecordingGroupsService> service, std::int64_t farmId) {
  std::optional<std::vector<RecordingGroup>> groups;
  try {
    auto loading = service->list(farmId);
    groups = co_await loading;
  } catch (...) {
    // No message: the form stays usable for the whole farm.
  }
  co_return groups;
}

}  // namespace hub::flock_records
