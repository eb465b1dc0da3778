#pragma once
// The small tinted pills of the knowledge screens: a category (symbol and
// label) or a status, in their colour on a light tint of it.

#include <string>

#include "engine/ui/ui.h"

namespace hub::knowledge {

engine::Node knowledgePill(engine::BuildContext& context, std::string label, engine::Color colour,
                           std::string symbol = {});

}  // namespace hub::knowledge
