#pragma once
// AdminShell: the frame of the console's pages. From 720 logical pixels on it
// puts a rail of the console sections the signed-in role may see beside the
// page stack; narrower windows show the page stack alone.

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/component.h"

namespace hub::admin {

struct NavItem {
  std::string label;
  std::string route;
  std::string icon;
  bool superAdminOnly = false;
};

class AdminShell final : public engine::StatefulComponent {
 public:
  AdminShell(std::string location, engine::Node child) : location(std::move(location)), child(std::move(child)) {}
  std::string location;
  engine::Node child;
  std::unique_ptr<engine::StateBase> createState() const override;

  // The sections `role` sees, in rail order.
  static std::vector<NavItem> navItemsForRole(const std::optional<std::string>& role);
  // The rail entry marked for `location`.
  static int selectedIndex(const std::vector<NavItem>& items, const std::string& location);
};

}  // namespace hub::admin
