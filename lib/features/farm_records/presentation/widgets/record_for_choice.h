#pragma once
// "Record for": the choice of the record forms between the whole farm and
// one recording group, with the drop-down of the groups and the app-bar
// button that opens the groups page.
//
// The form keeps the state (groups, loading, by group, selected group, the
// group error it got from recordGroupError when saving) and passes it in;
// after `onSetUpGroups` / the app-bar button it pushes
// recordingGroupsLocation(farmId) with platform::Router::pushAny, awaits it in
// a member coroutine of its state and loads its groups again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/farm_records/data/recording_group.h"

namespace hub::farm_records {

inline constexpr const char* kSelectGroupError = "Select a group";

struct RecordForChoiceProps {
  const std::vector<RecordingGroup>* groups = nullptr;
  // The first load of the groups: a thin progress bar in place of the chips.
  bool loading = false;
  bool byGroup = false;
  std::optional<std::int64_t> selectedGroupId;
  std::optional<std::string> groupError;
  // Forms whose by-group body lists every group (egg production) show no drop-down.
  bool showGroupDropdown = true;
  // Shown under the chips when the farm has no groups.
  std::optional<std::string> noGroupsHint;
  std::function<void(bool byGroup)> onByGroupChanged;
  std::function<void(std::optional<std::int64_t> groupId)> onGroupSelected;
  std::function<void()> onSetUpGroups;
};

// "Record for", the chips "Whole farm" and "By group (N)" (or "By group (set
// up first)", which calls onSetUpGroups and stays unselected) and, by group,
// the drop-down "Recording group" headed "Select group".
engine::Node recordForChoice(const RecordForChoiceProps& props);

// "Select a group" when by group is chosen without a group, else none.
std::optional<std::string> recordGroupError(bool byGroup, std::optional<std::int64_t> selectedGroupId);

// The app-bar text button "Manage groups" (folder icon) when the farm has
// groups, "Set up groups" (add icon) when it has none.
engine::Node recordGroupsAction(bool hasGroups, std::function<void()> onPressed);

// "/farms/<farm>/recording-groups".
std::string recordingGroupsLocation(std::int64_t farmId);

}  // namespace hub::farm_records
