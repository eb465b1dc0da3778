#pragma once
// PublicInvoicePage: the public view of one shared invoice, reachable signed
// out and outside the main shell. It hands the invoice's PDF address to the
// system browser, which fetches it from the back end's public endpoint.

#include <string>

#include "engine/ui/component.h"

namespace hub::invoicing {

class PublicInvoicePage final : public engine::StatefulComponent {
 public:
  explicit PublicInvoicePage(std::string shareToken) : shareToken(std::move(shareToken)) {}
  std::string shareToken;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::invoicing
