#pragma once

#include "engine/ui/ui.h"

namespace hub::widgets {

struct ResponsiveContainerProps {
  engine::Node child;
  double maxWidth = 1200;
  engine::EdgeInsets padding = engine::EdgeInsets::all(16);
};

// `child` inset by `padding`, at most `maxWidth` wide, centred horizontally.
class ResponsiveContainer final : public engine::StatelessComponent {
 public:
  explicit ResponsiveContainer(ResponsiveContainerProps props) : props(std::move(props)) {}
  ResponsiveContainerProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
