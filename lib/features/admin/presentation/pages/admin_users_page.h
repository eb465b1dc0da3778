#pragma once
// AdminUsersPage: every account, searched and filtered by role, 20 a page;
// a row opens the account, its menu activates, deactivates or deletes it as
// the permission table allows; "Create user" opens the create dialog.

#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::admin {

class AdminUsersPage final : public engine::StatefulComponent {
 public:
  explicit AdminUsersPage(std::optional<std::string> initialRole = std::nullopt)
      : initialRole(std::move(initialRole)) {}
  std::optional<std::string> initialRole;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
