#pragma once
// AdminUserDetailPage: one account: its header, the form (profile, contact,
// role, active) as the permission table lets the signed-in user edit it,
// activation, the staff verification buttons, deletion and its dates. It
// fetches on opening, after a save, an activation and on "Try Again", and
// keeps the form being edited on screen meanwhile.

#include <cstdint>

#include "engine/ui/component.h"

namespace hub::admin {

class AdminUserDetailPage final : public engine::StatefulComponent {
 public:
  explicit AdminUserDetailPage(std::int64_t userId) : userId(userId) {}
  std::int64_t userId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
