#pragma once
// AdminDeletionRequestsPage: the accounts whose owners asked for deletion,
// 20 a page, each approved (the account deleted) by a super_admin; every
// other console user sees a notice and nothing is asked.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminDeletionRequestsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
