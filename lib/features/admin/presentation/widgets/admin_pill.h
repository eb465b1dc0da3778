#pragma once
// AdminPill: a coloured label in a fully rounded box, and the console's
// accent tint it is filled with.

#include <string>

#include "engine/ui/component.h"
#include "engine/ui/ui.h"

namespace hub::admin {

// The colour's accent tint at 0.14 in the light theme, 0.24 in the dark.
engine::Color adminTint(engine::BuildContext& context, engine::Color color);

struct AdminPillProps {
  std::string label;
  engine::Color color;
  std::string icon;  // none when empty
  bool compact = false;
};

class AdminPill final : public engine::StatelessComponent {
 public:
  explicit AdminPill(AdminPillProps props) : props(std::move(props)) {}
  AdminPillProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::admin
