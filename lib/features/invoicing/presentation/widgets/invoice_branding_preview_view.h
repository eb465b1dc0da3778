#pragma once
// What the branding page shows in place of the rendered HTML preview (which
// this desktop does not display): the template's name and the two brand
// colours, with a hint to use the web application for the live preview.

#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::invoicing {

struct InvoiceBrandingPreviewViewProps {
  std::optional<std::string> templateName;
  std::string primaryColor;    // "#RRGGBB"; the default orange when it does not read
  std::string secondaryColor;  // the default green when it does not read
};

class InvoiceBrandingPreviewView final : public engine::StatelessComponent {
 public:
  explicit InvoiceBrandingPreviewView(InvoiceBrandingPreviewViewProps props) : props(std::move(props)) {}
  InvoiceBrandingPreviewViewProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::invoicing
