#pragma once
// The farm list's two sheets: the status filter (`showFilterSheet`) and
// one farm's details with the actions its status allows
// (`showFarmDetailSheet`). Every action button of the detail sheet closes
// the sheet, then runs the page's action under the action's busy key.

#include <functional>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/component.h"
#include "features/admin/data/admin_farm.h"

namespace hub::admin {

// "Choosing an entry writes the filter at once" (`onChanged`); true when the
// sheet closed through "Apply Filters".
engine::Task<bool> showFilterSheet(engine::BuildContext& context, std::optional<std::string> status,
                                   std::function<void(std::optional<std::string>)> onChanged);

struct FarmSheetActions {
  std::function<engine::Task<void>()> approve;
  std::function<engine::Task<void>()> reject;
  std::function<engine::Task<void>(std::string status)> setStatus;
  std::function<void()> openFarm;
};

engine::Task<void> showFarmDetailSheet(engine::BuildContext& context, AdminFarm farm, FarmSheetActions actions);

// The square farm tile in the status colour.
engine::Node farmStatusTile(engine::BuildContext& context, const std::string& status, double size);

}  // namespace hub::admin
