#pragma once
// A box's paint (fill, border, corners, shadows) as one value that the
// decoration functions return and a box primitive takes.

#include <optional>
#include <vector>

#include "engine/ui/decoration.h"
#include "engine/ui/primitives/layout.h"

namespace hub::theme {

struct BoxDecoration {
  std::optional<engine::Color> color;
  std::optional<engine::Gradient> gradient;
  std::optional<engine::BorderSide> border;
  engine::BorderRadius radius;
  engine::BoxShape shape = engine::BoxShape::Rectangle;
  std::vector<engine::Shadow> shadows;

  // Box properties with this paint (padding, size and child left to fill).
  engine::BoxProps toBoxProps() const {
    engine::BoxProps p;
    p.color = color;
    p.gradient = gradient;
    p.border = border;
    p.radius = radius;
    p.shape = shape;
    p.shadows = shadows;
    return p;
  }
  friend bool operator==(const BoxDecoration&, const BoxDecoration&) = default;
};

}  // namespace hub::theme
