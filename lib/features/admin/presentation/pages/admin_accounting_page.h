#pragma once
// AdminAccountingPage: the invoices farmers issue, across all farmers, for
// platform review; an invoice's public share link can be revoked here.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminAccountingPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
