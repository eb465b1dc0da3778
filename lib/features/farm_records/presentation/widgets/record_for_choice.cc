/*
 * Builds the "Record for" block from the state its form passes in and reports each tap through
 * callbacks, changing nothing itself. Whether the farm has groups decides what the second chip
 * says and does, and whether the drop-down can appear. recordGroupError is the matching check for
 * saving, and its text comes back in as groupError.
 */
#include "features/farm_records/presentation/widgets/record_for_choice.h"
#include "features/farm_detail/locations/farm_locations.h"

namespace hub::farm_records {

using namespace engine;

std::optional<std::string> recordGroupError(bool byGroup, std::optional<std::int64_t> selectedGroupId) {
  if (byGroup && !selectedGroupId) return std::string(kSelectGroupError);
  return std::nullopt;
}

Node recordForChoice(const RecordForChoiceProps& props) {
  static const std::vector<RecordingGroup> none;
  const auto& groups = props.groups ? *props.groups : none;
  // Comes before the group count is used, so a list still loading isn't shown as a farm without
  // groups.
  if (props.loading) return LinearProgress();
  const bool hasGroups = !groups.empty();
  // With no groups, "Whole farm" shows as selected even if the form still has byGroup set; the
  // form's own flag isn't changed.
  const bool byGroup = props.byGroup && hasGroups;
  std::vector<Node> children;
  children.push_back(Text("Record for"));
  children.push_back(
      Wrap({.spacing = 8, .runSpacing = 8},
           {Chip({.variant = ChipVariant::Choice,
                  .label = "Whole farm",
                  .selected = !byGroup,
                  .onSelected =
                      [cb = props.onByGroupChanged](bool) {
                        // The chip's own bool is ignored, so tapping a chip that is already
                        // selected reports the same choice again instead of clearing it.
                        if (cb) cb(false);
                      }}),
            Chip({.variant = ChipVariant::Choice,
                  .label = hasGroups ? "By group (" + std::to_string(groups.size()) + ")" : "By group (set up first)",
                  .selected = byGroup,
                  .onSelected = [hasGroups, cb = props.onByGroupChanged, setUp = props.onSetUpGroups](bool) {
                    if (hasGroups) {
                      if (cb) cb(true);
                    } else if (setUp) {
                      setUp();
                    }
                  }})}));
  if (!hasGroups && props.noGroupsHint) children.push_back(Text(*props.noGroupsHint, {.style = {.fontSize = 12}}));
  if (byGroup && props.showGroupDropdown) {
    DropdownOfProps<std::int64_t> dropdown{
        .label = "Recording group", .hint = "Select group", .errorText = props.groupError};
    // A group without an id is left out, because the id is the value the drop-down reports.
    for (size_t i = 0; i < groups.size(); ++i)
      if (groups[i].id) dropdown.items.push_back({*groups[i].id, groups[i].nameOr("Group")});
    dropdown.value = props.selectedGroupId;
    dropdown.onChanged = [cb = props.onGroupSelected](std::int64_t id) {
      if (cb) cb(id);
    };
    children.push_back(DropdownOf<std::int64_t>(std::move(dropdown)));
  }
  return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                std::move(children));
}

Node recordGroupsAction(bool hasGroups, std::function<void()> onPressed) {
  return TextButton({.onPressed = Callback(std::move(onPressed)),
                     .label = hasGroups ? "Manage groups" : "Set up groups",
                     .icon = hasGroups ? "folder" : "add"});
}

std::string recordingGroupsLocation(std::int64_t farmId) {
  return farm_detail::farmLocation(farmId, "recording-groups");
}

}  // namespace hub::farm_records
