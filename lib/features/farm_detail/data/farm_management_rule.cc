#include "features/farm_detail/data/farm_management_rule.h"

#include <algorithm>

namespace hub::farm_detail {

namespace {

bool isStaff(const std::string& role) { return role == "admin" || role == "super_admin" || role == "moderator"; }

}  // namespace

// Rows of the local store belong to the signed-in account, and the farms it
// holds are the ones "/farmers/farms" gave that account: its own.
bool canManageFarm(const FarmDetailRecord* farm, const FarmViewer& viewer) {
  if (!farm || !viewer.user) return false;
  const UserModel& user = *viewer.user;
  if (isStaff(user.role)) return true;
  const auto owner = farm->farmerId;
  if (user.role == "farmer") return owner ? *owner == user.id : farm->ownLocalCopy;
  if (user.role == "farm_employee") {
    if (!viewer.employer || !owner) return false;
    const auto& context = *viewer.employer;
    const auto& keys = context.permissions;
    return context.ownerFarmerId && *context.ownerFarmerId == *owner &&
           std::find(keys.begin(), keys.end(), "farms.view") != keys.end();
  }
  return false;
}

bool canManageFarm(const nlohmann::json* farm, const FarmViewer& viewer) {
  if (!farm || !farm->is_object()) return false;
  const FarmDetailRecord record = FarmDetailRecord::fromJson(*farm);
  return canManageFarm(&record, viewer);
}

bool canDeleteFarm(const FarmViewer& viewer) { return viewer.user && viewer.user->role != "farm_employee"; }

}  // namespace hub::farm_detail
