#pragma once
// NavTileCard: the kit's navigation tile, an icon chip above a label on a
// card that runs its tap action; the content shrinks with the grid cell.

#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct NavTileCardProps {
  std::string label;
  std::string icon;
  engine::Color color;
  engine::Callback onTap;
};

// The content's measures for a cell of the given size.
struct NavTileMetrics {
  double iconSize = 28;
  double chipPadding = 12;
  double gap = 10;
  std::optional<double> labelSize;  // none: the theme's
};
NavTileMetrics navTileMetrics(double cellWidth, double cellHeight);

class NavTileCard final : public engine::StatelessComponent {
 public:
  explicit NavTileCard(NavTileCardProps props) : props(std::move(props)) {}
  NavTileCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
