#pragma once
// A full-width band tinted with a colour and led by an icon: the list's
// invitations and offline notes, the detail page's invitation and waiting
// changes. `trailing` (buttons) goes under the text, at the right.

#include <string>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::collaboration {

engine::Node CollaborationTintBand(engine::BuildContext& context, const std::string& icon, std::string text,
                                   engine::Color colour, std::vector<engine::Node> trailing = {});

}  // namespace hub::collaboration
