#pragma once
// Going "up" from a page: back when there is a page to go back to, else to
// the page's fallback route.

#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

// Pops when the router can; otherwise goes to `fallbackRoute` unless it is
// empty, in which case nothing happens.
void popOrGo(engine::BuildContext& context, const std::string& fallbackRoute);

// The back-arrow icon button (tooltip "Back") that calls popOrGo.
engine::Node appBarBackButton(engine::BuildContext& context, std::string fallbackRoute);

}  // namespace hub::widgets
