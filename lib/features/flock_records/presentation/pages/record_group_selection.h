#pragma once
// RecordGroupSelection: the "Record for" state of a record form (whole farm
// or one recording group of the farm) and how it follows each load of the
// farm's groups.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "features/farm_records/data/recording_group.h"

namespace hub::farm_records {
class RecordingGroupsService;
}  // namespace hub::farm_records

namespace hub::flock_records {

struct RecordGroupSelection {
  std::vector<farm_records::RecordingGroup> groups;
  // Only the first load shows progress; reloads keep the section.
  bool loading = true;
  bool byGroup = false;
  std::optional<std::int64_t> groupId;
  std::optional<std::string> error;

  // "Whole farm" forgets the chosen group.
  void setByGroup(bool on);
  void select(std::optional<std::int64_t> id);
  // The end of a load: the new list when it succeeded (a chosen group that
  // is no longer among them is forgotten, so it is never sent; with no group
  // left the record is for the whole farm), the old one when it failed.
  void finishLoad(std::optional<std::vector<farm_records::RecordingGroup>> loaded);
  // Sets `error` to "Select a group" in by-group mode without a group; true
  // when the choice may be saved.
  bool validate();
  // What the record carries as "group_id".
  std::optional<std::int64_t> sentGroupId() const { return byGroup ? groupId : std::nullopt; }
};

// The farm's groups, or none when the request failed.
engine::Task<std::optional<std::vector<farm_records::RecordingGroup>>> tryLoadRecordingGroups(
    std::shared_ptr<farm_records::RecordingGroupsService> service, std::int64_t farmId);

}  // namespace hub::flock_records
