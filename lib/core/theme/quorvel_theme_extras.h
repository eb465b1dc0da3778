#pragma once
// The brand's gradients, shadows and glass colours that the colour scheme
// has no roles for.

#include <vector>

#include "engine/ui/decoration.h"

namespace hub::theme {

struct QuorvelThemeExtras {
  engine::Gradient pageGradient;
  engine::Gradient heroGradient;
  engine::Gradient accentGradient;
  std::vector<engine::Shadow> cardShadow;
  std::vector<engine::Shadow> elevatedCardShadow;
  engine::Color glassColor;
  engine::Color glowColor;

  // Built once, on first use.
  static const QuorvelThemeExtras& light();
  static const QuorvelThemeExtras& dark();

  // Field-by-field blend for the 200 ms theme change: colours and stops
  // interpolate, lists of different lengths switch at the midpoint.
  static QuorvelThemeExtras lerp(const QuorvelThemeExtras& a, const QuorvelThemeExtras& b, double t);

  friend bool operator==(const QuorvelThemeExtras&, const QuorvelThemeExtras&) = default;
};

}  // namespace hub::theme
