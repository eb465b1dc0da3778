/*
 * Paints a page's backdrop as a stack: gradient at the bottom, soft coloured discs over it, the
 * page itself on top. ambientOrbs supplies the discs for the theme's brightness, and build turns
 * each into a positioned box, so the look can be changed in that table alone.
 */
#include "shared/widgets/quorvel_ambient_shell.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

// After colour and diameter the values run left, top, right, bottom. Each orb sets one horizontal
// and one vertical edge, and the diameter does the rest. The first dark orb, 300 across with right
// -100 and top -140, shows a part 200 wide and 160 high.
std::vector<AmbientOrb> ambientOrbs(bool dark) {
  if (dark) {
    return {
        {Color(0xFFFF7A00).withOpacity(0.07), 300, std::nullopt, -140.0, -100.0, std::nullopt},
        {Color(0xFF2E7D32).withOpacity(0.04), 240, -120.0, 200.0, std::nullopt, std::nullopt},
        {Color(0xFF3949AB).withOpacity(0.05), 220, std::nullopt, std::nullopt, -60.0, -80.0},
    };
  }
  return {
      {Color(0xFFFF7A00).withOpacity(0.14), 280, std::nullopt, -120.0, -80.0, std::nullopt},
      {Color(0xFF2E7D32).withOpacity(0.08), 220, -100.0, 180.0, std::nullopt, std::nullopt},
      {Color(0xFF1565C0).withOpacity(0.06), 200, std::nullopt, std::nullopt, -40.0, -60.0},
  };
}

Node QuorvelAmbientShell::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  std::vector<Node> layers;
  layers.push_back(PositionedFill(Box({.gradient = theme::quorvelExtras(t).pageGradient})));
  for (const auto& orb : ambientOrbs(t.isDark())) {
    // The gradient ends in the same colour at zero alpha, so the disc fades out without a visible
    // rim.
    Node disc = Box({.width = orb.diameter,
                     .height = orb.diameter,
                     .gradient = Gradient::radial({orb.color, orb.color.withAlpha(0)}),
                     .shape = BoxShape::Circle,
                     .ignorePointer = true});
    layers.push_back(Positioned({.left = orb.left,
                                 .top = orb.top,
                                 .right = orb.right,
                                 .bottom = orb.bottom,
                                 .width = orb.diameter,
                                 .height = orb.diameter},
                                std::move(disc)));
  }
  layers.push_back(PositionedFill(child));
  // Clipping cuts off the parts of the orbs that the negative offsets push outside the shell.
  return Stack({.fit = StackFit::Expand, .clip = true}, std::move(layers));
}

}  // namespace hub::widgets
