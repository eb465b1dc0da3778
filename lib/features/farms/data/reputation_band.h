#pragma once
// The bands of a reputation score (0 to 100, unrounded): three colours and
// four ratings, so 40 up to below 60 is "Fair" in red.

#include <string>

#include "engine/ui/color.h"

namespace hub::farms {

// Green from 80, amber from 60, red below.
engine::Color reputationColor(double score);
// "Excellent" from 80, "Good" from 60, "Fair" from 40, else "Needs Improvement".
std::string reputationLabel(double score);

}  // namespace hub::farms
