#pragma once

#include <optional>

#include "engine/ui/ui.h"

namespace hub::widgets {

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
