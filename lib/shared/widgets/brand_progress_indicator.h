#pragma once

#include "engine/ui/ui.h"

namespace hub::widgets {

// An indeterminate spinner, stroke 2, in the on-primary colour.
class BrandProgressIndicator final : public engine::StatelessComponent {
 public:
  explicit BrandProgressIndicator(double size) : size(size) {}
  double size;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
