#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct CommerceStatusBadgeProps {
  std::string label;
  engine::Color color;
};

// A pill in the colour's accent tint with the label in the colour.
class CommerceStatusBadge final : public engine::StatelessComponent {
 public:
  explicit CommerceStatusBadge(CommerceStatusBadgeProps props) : props(std::move(props)) {}
  CommerceStatusBadgeProps props;
  engine::Node build(engine::BuildContext& context) const override;

  // The one status-to-colour rule: matched after lower-casing.
  static engine::Color colorFor(std::string_view status);
};

}  // namespace hub::widgets
