#pragma once

#include "engine/ui/ui.h"

namespace hub::widgets {

// An orange disc with a ring in the surface colour and the verified glyph.
class VerificationBadge final : public engine::StatelessComponent {
 public:
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
