#pragma once
// "/accounting/invoices": invoices and quotes, each opening its detail.

#include "engine/ui/component.h"

namespace hub::invoicing {

class InvoicesPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::invoicing
