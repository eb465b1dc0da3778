#pragma once

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

// The round icon that leads a record's list row: `icon` in `foreground`,
// centred on a circle of `background`, 40 wide unless told otherwise.
engine::Node circleIcon(std::string icon, engine::Color background, engine::Color foreground,
                        std::optional<double> iconSize = std::nullopt, double diameter = 40);

}  // namespace hub::widgets
