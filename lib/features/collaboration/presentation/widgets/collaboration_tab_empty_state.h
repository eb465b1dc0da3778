#pragma once
// The empty state of a collaboration tab: compact, so that the tab's other
// parts stay in reach in a small window.

#include <string>

#include "engine/ui/ui.h"

namespace hub::collaboration {

engine::Node collaborationTabEmptyState(std::string icon, std::string title, std::string message);

}  // namespace hub::collaboration
