#pragma once

#include <optional>

#include "engine/ui/ui.h"

namespace hub::widgets {

// The widest a page's content grows; wider windows centre it.
inline constexpr double kPageContentMaxWidth = 1200;

// What QuorvelPagePadding puts round its child when given `width`: the page
// gutters of the window's width, and the room either side of the centred
// content. A list that scrolls itself takes it as its own padding, so that
// its scroll bar stays at the window's edge.
engine::EdgeInsets pagePaddingAt(engine::BuildContext& context, double width);

struct QuorvelPagePaddingProps {
  engine::Node child;
  // Absent: the page gutters of the window's width.
  std::optional<engine::EdgeInsets> padding;
};

class QuorvelPagePadding final : public engine::StatelessComponent {
 public:
  explicit QuorvelPagePadding(QuorvelPagePaddingProps props) : props(std::move(props)) {}
  QuorvelPagePaddingProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
