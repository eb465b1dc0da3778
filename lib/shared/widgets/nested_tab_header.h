#pragma once

#include <string>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct NestedTabHeaderProps {
  std::string title;
  std::vector<engine::Node> actions;
};

// The header of a tab inside the home shell, announced as a header.
class NestedTabHeader final : public engine::StatelessComponent {
 public:
  explicit NestedTabHeader(NestedTabHeaderProps props) : props(std::move(props)) {}
  NestedTabHeaderProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
