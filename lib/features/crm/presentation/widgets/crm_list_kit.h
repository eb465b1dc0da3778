#pragma once
// The pieces the two CRM lists share: the search box, the row of filter
// chips and the bottom bar of bulk mode. They hold no data: the page keeps
// its filters and selection and passes them in.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/crm/data/crm_tag.h"
#include "features/crm/data/crm_team_members.h"

namespace hub::crm {

struct CrmSearchFieldProps {
  engine::TextEditingController* controller = nullptr;  // owned by the page
  std::string hint;
  // Run with the text on Enter or the keyboard's search action; typing alone
  // runs nothing.
  engine::ValueChanged<std::string> onSubmitted;
};
engine::Node CrmSearchField(CrmSearchFieldProps props);

// One horizontally scrolling row of the chips in order; nothing at all (no
// space taken) without chips.
engine::Node CrmFilterChipRow(std::vector<engine::Node> chips);

// The assignee filter: "Any assignee", then a chip for each team member with
// a user id (named as the team list names them, "Member" when unnamed); none
// without members. `onChosen` gets the member tapped, or none
// for "Any assignee" (and, when `tapAgainClears`, for the chosen chip tapped
// off).
std::vector<engine::Node> crmAssigneeChips(const std::vector<CrmTeamMember>& members,
                                           std::optional<std::int64_t> chosen, bool tapAgainClears,
                                           std::function<void(std::optional<std::int64_t>)> onChosen);
// The tag filter the same way: "All tags", then one chip a tag by its name.
std::vector<engine::Node> crmTagChips(const std::vector<CrmTag>& tags, const std::optional<std::string>& chosen,
                                      bool tapAgainClears, std::function<void(std::optional<std::string>)> onChosen);

struct CrmBulkAction {
  std::string label;
  std::string icon;
  engine::Callback onPressed;
  // Work on the selection: while one runs, every action of the bar waits.
  engine::Action action;
};

struct CrmBulkActionBarProps {
  int selectedCount = 0;
  std::vector<CrmBulkAction> actions;
};
// "<n> selected", then the actions at the end, on the theme's highest
// surface container colour.
engine::Node CrmBulkActionBar(CrmBulkActionBarProps props);

}  // namespace hub::crm
