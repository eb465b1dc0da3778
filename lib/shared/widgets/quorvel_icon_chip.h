#pragma once

#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct QuorvelIconChipProps {
  std::string icon;
  engine::Color color;
  double size = 20;
  double padding = 8;
};

// The icon in its colour on the colour's accent tint, radius 12.
class QuorvelIconChip final : public engine::StatelessComponent {
 public:
  explicit QuorvelIconChip(QuorvelIconChipProps props) : props(std::move(props)) {}
  QuorvelIconChipProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
