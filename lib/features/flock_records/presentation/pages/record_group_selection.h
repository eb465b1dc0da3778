#pragma once
// RecordGroupSelection: the "Record for" state of a record form (whole farm
// or one recording group of the farm) and how it follows each load of the
// farm's groups.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "features/farm_records/data/recording_group.h"
#include "platform/state/async_value.h"

namespace hub::flock_records {

struct RecordGroupSelection {
  using Groups = std::vector<farm_records::RecordingGroup>;
  // The farm's groups as last loaded. Only the first load shows progress: a
  // reload keeps the section, and a failed one keeps the list it had.
  platform::AsyncValue<Groups> loaded = platform::AsyncValue<Groups>::loading();
  bool byGroup = false;
  std::optional<std::int64_t> groupId;
  std::optional<std::string> error;

  // The groups known so far (none before the first answer).
  const Groups& groups() const;
  // The first load is under way.
  bool loading() const { return loaded.isLoading(); }

  // "Whole farm" forgets the chosen group.
  void setByGroup(bool on);
  void select(std::optional<std::int64_t> id);
  // The end of a load that succeeded: a chosen group that is no longer among
  // the groups is forgotten, so it is never sent; with no group left the
  // record is for the whole farm.
  void finishLoad(Groups groups);
  // A failed load keeps the list and the choice as they were, without a
  // message: the form stays usable for the whole farm.
  void failLoad(std::exception_ptr failure);
  // Sets `error` to "Select a group" in by-group mode without a group; true
  // when the choice may be saved.
  bool validate();
  // What the record carries as "group_id".
  std::optional<std::int64_t> sentGroupId() const { return byGroup ? groupId : std::nullopt; }
};

}  // namespace hub::flock_records
