#pragma once
// The categories of the actions log: the chips' filter values and labels,
// and the label, icon and colour of a row of each type.

#include <optional>
#include <span>
#include <string>

#include "engine/ui/ui.h"

namespace hub::admin {

struct AdminActionCategory {
  std::optional<std::string> value;  // none: every action
  std::string label;
  std::string icon;
  engine::Color color;
};

// The chips, in their order: "All Actions" first.
std::span<const AdminActionCategory> adminActionCategories();

// A row's look: its type's category; a type outside the table is labelled
// by itself, no type "Action"; both with the shield.
AdminActionCategory adminActionLook(const std::optional<std::string>& actionType);

}  // namespace hub::admin
