/*
 * Declares a navigation tile that knows no route itself: the caller's onTap decides where a tap
 * leads.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct CommerceNavTileProps {
  std::string title;
  std::string icon;
  engine::Callback onTap;
  std::optional<std::string> subtitle;
  // Goes to the icon chip only; the chevron takes its colour from the theme.
  engine::Color color = 0xFFFF7A00;
};

// A link to a sub-page.
class CommerceNavTile final : public engine::StatelessComponent {
 public:
  explicit CommerceNavTile(CommerceNavTileProps props) : props(std::move(props)) {}
  CommerceNavTileProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
