/*
 * Declares a card that sets a caller's content under an icon and a title.
 */
#pragma once

#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct CommerceHighlightCardProps {
  std::string title;
  engine::Node child;
  std::string icon;
  // Colours the icon and, much fainter, the whole card; the title keeps the theme's colour.
  engine::Color accentColor = 0xFFFF7A00;
};

class CommerceHighlightCard final : public engine::StatelessComponent {
 public:
  explicit CommerceHighlightCard(CommerceHighlightCardProps props) : props(std::move(props)) {}
  CommerceHighlightCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
