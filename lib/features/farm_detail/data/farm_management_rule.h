#pragma once
// Who gets the manager view of a farm (its tabs and actions) and who only its
// public card, and who may delete it. Pure functions of the values current
// at a rebuild, so that every case can be checked without a page.

#include <optional>

#include <nlohmann/json.hpp>

#include "core/session/user_model.h"
#include "features/farm_detail/data/farm_detail_record.h"
#include "features/farmer_team/data/team_context_state.h"

namespace hub::farm_detail {

struct FarmViewer {
  std::optional<UserModel> user;
  // The employer context once it has loaded; none while it loads or after it
  // failed (both count as no owner and no permissions).
  std::optional<farmer_team::TeamContextState> employer;
};

// Administrators and moderators manage every farm; a farmer their own (the
// farm's "farmer_id"; a copy from this account's local store, which carries
// no owner, counts as their own); an employee the farms of the farmer who
// employs them, and only with the "farms.view" permission.
bool canManageFarm(const FarmDetailRecord* farm, const FarmViewer& viewer);
// The same for a farm object as received (none or no object: no one).
bool canManageFarm(const nlohmann::json* farm, const FarmViewer& viewer);

// The two deletions are the owner's and the staff's: employees never see them
// (the back end applies its own rule as well).
bool canDeleteFarm(const FarmViewer& viewer);

}  // namespace hub::farm_detail
