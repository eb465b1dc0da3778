#pragma once
// Getting to one farm: FarmSwitcherStrip, a row of farm chips, and
// openFarmScopedRoute, which opens a page that needs a farm when the caller
// has none (straight to the only farm, or after "Choose a farm").

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/ui/ui.h"
#include "features/farms/data/farm_list_entry.h"

namespace platform {
class WidgetRef;
}

namespace hub::farms {

// A chip a farm (FarmChoice::forSwitcher), those without an id left out.
class FarmSwitcherStrip final : public engine::StatelessComponent {
 public:
  FarmSwitcherStrip(std::vector<FarmChoice> farms, std::optional<std::int64_t> currentFarmId,
                    std::function<void(std::int64_t)> onSelect)
      : farms(std::move(farms)), currentFarmId(currentFarmId), onSelect(std::move(onSelect)) {}
  std::vector<FarmChoice> farms;
  std::optional<std::int64_t> currentFarmId;
  std::function<void(std::int64_t)> onSelect;
  engine::Node build(engine::BuildContext& context) const override;
};

// Never fails: every failure ends in a message and the farm list. Bound to
// `caller`: nothing happens once the calling page is gone.
engine::Task<void> openFarmScopedRoute(engine::StateBase& caller, platform::WidgetRef& ref,
                                       std::function<std::string(std::int64_t)> pathForFarm);

}  // namespace hub::farms
