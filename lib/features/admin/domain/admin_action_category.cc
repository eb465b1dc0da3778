/*
 * Serves the filter chips and the look of a log row from one static table, so a chip and the rows
 * of its type share label, icon and colour. The row lookup returns a copy, while the chip list is
 * a view of the table itself.
 */
#include "features/admin/domain/admin_action_category.h"

#include <vector>

namespace hub::admin {
namespace {

constexpr engine::Color kTeal{0xFF00897B};
const char* const kShield = "admin_panel_settings";

}  // namespace

std::span<const AdminActionCategory> adminActionCategories() {
  static const std::vector<AdminActionCategory> table{
      {std::nullopt, "All Actions", kShield, kTeal},
      {"user_management", "User Management", "people", engine::Color(0xFF1E88E5)},
      {"farm_management", "Farm Management", "agriculture", engine::Color(0xFF43A047)},
      {"market_control", "Market Control", "storefront", engine::Color(0xFFFF7A00)},
      {"order_management", "Order Management", "receipt_long", engine::Color(0xFF8E24AA)},
      {"system_settings", "System Settings", "settings", engine::Color(0xFF546E7A)},
      {"other", "Other", kShield, kTeal},
  };
  return table;
}

AdminActionCategory adminActionLook(const std::optional<std::string>& actionType) {
  if (!actionType) return {std::nullopt, "Action", kShield, kTeal};
  // The "All Actions" entry has no value and cannot match here, because a missing type has already
  // returned above.
  for (const auto& c : adminActionCategories())
    if (c.value == actionType) return c;
  return {actionType, *actionType, kShield, kTeal};
}

}  // namespace hub::admin
