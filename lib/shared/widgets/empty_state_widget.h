#pragma once

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct EmptyStateWidgetProps {
  std::string icon;
  std::string title;
  std::optional<std::string> message;
  engine::Node action;  // a button, or nothing
};

// Tight when the height it is given is bounded and below 260.
bool emptyStateIsTight(const engine::BoxConstraints& constraints);

class EmptyStateWidget final : public engine::StatelessComponent {
 public:
  explicit EmptyStateWidget(EmptyStateWidgetProps props) : props(std::move(props)) {}
  EmptyStateWidgetProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
