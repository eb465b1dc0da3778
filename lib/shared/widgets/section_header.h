#pragma once

#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct SectionHeaderProps {
  std::string title;
  std::string actionLabel;
  engine::Callback onAction;
  std::string icon;
};

// Accent bar, optional icon, title, and an action only when it has both a
// label and a callback.
class SectionHeader final : public engine::StatelessComponent {
 public:
  explicit SectionHeader(SectionHeaderProps props) : props(std::move(props)) {}
  SectionHeaderProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
