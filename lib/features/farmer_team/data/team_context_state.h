#pragma once
// TeamContextState: whether the signed-in user works under a farmer's account,
// for whom, with which job title and permission keys.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::farmer_team {

struct TeamContextState {
  bool isEmployee = false;
  std::optional<std::int64_t> ownerFarmerId;
  std::optional<std::string> ownerName;
  std::vector<std::string> permissions;
  std::optional<std::string> jobTitle;

  // The not-employee state for anything but an object whose values all have
  // the right kind; one wrong value discards the whole answer.
  static TeamContextState fromJson(const nlohmann::json& json);

  bool operator==(const TeamContextState&) const = default;
};

// The label of a permission key on the team page ("farms.view" → "Farms");
// unknown keys with each "." shown as " · ".
std::string permissionLabel(const std::string& key);

// The keys a new employee starts with.
const std::vector<std::string>& defaultEmployeePermissions();

}  // namespace hub::farmer_team
