#pragma once

#include "engine/ui/color.h"

namespace hub::theme {

// Channel-wise blend of two colours, t = 0 giving a and 1 giving b.
engine::Color lerpColor(engine::Color a, engine::Color b, double t);

}  // namespace hub::theme
