#pragma once
// Page insets by window width, and the icon chip's backing.

#include "core/theme/box_decoration.h"
#include "engine/ui/geometry.h"

namespace engine {
class BuildContext;
}

namespace hub::theme {

struct ThemeDescription;

struct QuorvelLayout {
  // Width ≥ 1200: 32, 16, 32, 32; ≥ 900: 24, 16, 24, 28; narrower: 16, 12, 16, 24.
  static engine::EdgeInsets pageGutters(engine::BuildContext& context);
  static engine::EdgeInsets pageGutters(double windowWidth);
  // The colour's accent tint, radius 12.
  static BoxDecoration iconChip(engine::BuildContext& context, engine::Color color);
  static BoxDecoration iconChip(const ThemeDescription& theme, engine::Color color);
};

}  // namespace hub::theme
