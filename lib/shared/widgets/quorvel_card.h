#pragma once

#include <optional>

#include "engine/ui/ui.h"

namespace hub::widgets {

// The outline a caller may give a card instead of a radius.
struct CardShape {
  bool roundedRectangle = true;
  // A radius that depends on the text direction does not count as plain.
  bool directional = false;
  engine::BorderRadius radius = engine::BorderRadius::all(16);
  std::optional<engine::BorderSide> side;
};

struct QuorvelCardProps {
  engine::Node child;
  std::optional<engine::EdgeInsets> padding, margin;
  engine::Callback onTap;
  engine::Action action;  // in place of onTap: a tap that starts work, busy until it ends
  std::optional<engine::Color> color;
  std::optional<engine::BorderRadius> borderRadius;
  std::optional<double> elevation;
  std::optional<CardShape> shape;
  bool elevated = false;
};

// Radius: `borderRadius`, else a plain rounded-rectangle `shape`'s, else 16.
engine::BorderRadius quorvelCardRadius(const QuorvelCardProps& props);
// Raised: `elevated`, or an `elevation` above 0.
bool quorvelCardRaised(const QuorvelCardProps& props);

class QuorvelCard final : public engine::StatelessComponent {
 public:
  explicit QuorvelCard(QuorvelCardProps props) : props(std::move(props)) {}
  QuorvelCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
