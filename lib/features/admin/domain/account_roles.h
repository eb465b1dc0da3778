#pragma once
// The account roles a console form offers, in their order, with their labels.

#include <string>
#include <utility>
#include <vector>

namespace hub::admin {

inline const std::vector<std::pair<std::string, std::string>>& accountRoleChoices() {
  static const std::vector<std::pair<std::string, std::string>> roles{
      {"customer", "Customer"}, {"farmer", "Farmer"}, {"admin", "Admin"}, {"moderator", "Moderator"}};
  return roles;
}

}  // namespace hub::admin
