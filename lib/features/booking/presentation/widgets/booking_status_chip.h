#pragma once
// A booking's status as stored, lower case, in its colour on a tint of it.

#include <string>

#include "engine/ui/ui.h"

namespace hub::booking {

engine::Node BookingStatusChip(const std::string& status);

}  // namespace hub::booking
