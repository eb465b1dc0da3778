#pragma once
// What the dashboard offers each role: the navigation tiles, the quick-action
// chips and the live counters, as plain tables the page draws.

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/color.h"

namespace hub::engagement {
struct UserSummary;
}

namespace hub::home {

struct DashboardLink {
  enum class Kind {
    Push,        // pushes `path`
    Replace,     // replaces the current location with `path`
    FarmScoped,  // "/farms/" + the chosen farm's id + `path`
    NoAccess,    // the employee without permissions: names the employer
  };
  std::string label;
  std::string icon;
  engine::Color color = 0xFF78716C;
  Kind kind = Kind::Push;
  std::string path;

  bool operator==(const DashboardLink&) const = default;
};

// The grid's tiles. A farm employee gets one tile per granted permission
// ("farms.view", "marketplace.view", "orders.view", "chat.use"), or the one
// "No access" tile.
std::vector<DashboardLink> dashboardNavItems(const std::string& role, const std::vector<std::string>& permissions);
// The chips: the farmer's, the administrators' (super_admin adds "Deletion
// requests"), or the customer set for every other role.
std::vector<DashboardLink> dashboardQuickActions(const std::string& role);

// "Your employer (Banda Farms) has not granted any permissions yet."
std::string noAccessMessage(const std::optional<std::string>& employerName);

struct DashboardStat {
  std::string label;
  std::string value;
  std::string icon;
  engine::Color color;
  bool operator==(const DashboardStat&) const = default;
};

// Orders for all; Farms, Products and (above 0) Streak for farmers;
// Favorites for customers; Messages last.
std::vector<DashboardStat> dashboardStats(const std::string& role, const engagement::UserSummary& summary);

// 2 columns below 360, 3 below 600, 4 below 1200, else 6.
int dashboardGridColumns(double windowWidth);
// Width to height of a tile: 0.85 with two columns, 0.72 with three, else 0.95.
double dashboardTileAspectRatio(double windowWidth);

}  // namespace hub::home
