#pragma once
// The card a collaboration tab's sections sit on: 16 pixels of padding, or
// none (std::nullopt) for a section that pads its own rows.

#include <optional>

#include "engine/ui/ui.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::collaboration {

inline engine::Node tabCard(engine::Node child,
                            std::optional<engine::EdgeInsets> padding = engine::EdgeInsets::all(16)) {
  return engine::make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = std::move(child), .padding = padding});
}

}  // namespace hub::collaboration
