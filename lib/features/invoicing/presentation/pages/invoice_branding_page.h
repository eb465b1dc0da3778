#pragma once
// "/accounting/invoice-branding": the default look of the farm's invoices: a
// template of the back end's catalogue, the two brand colours and a footer
// tagline, with a preview the back end renders for each change.

#include <memory>

#include "engine/ui/component.h"

namespace hub::invoicing {

class InvoiceBrandingPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::invoicing
