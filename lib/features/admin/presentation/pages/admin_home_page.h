#pragma once
// AdminHomePage ("/admin/home", outside the admin shell): a grid of the
// console's sections for the signed-in role, "Back to app" and "Logout".

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/component.h"

namespace hub::admin {

// A home-page tile: a rail section, two of them named at length.
struct AdminLink {
  std::string label;
  std::string route;
  std::string icon;
  bool superAdminOnly = false;
};

// The tiles `role` sees, in order (super_admin-only ones for super_admin alone).
std::vector<AdminLink> adminLinksForRole(const std::optional<std::string>& role);

// The grid's columns: 2 on a window below 600 pixels, else one per 200
// pixels of the grid's own width, held to 2..5.
int adminHomeColumns(double windowWidth, double gridWidth);

class AdminHomePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
