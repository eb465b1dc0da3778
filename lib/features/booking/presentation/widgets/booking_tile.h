#pragma once
// An upcoming booking on the home page: its title, client and due time, its
// status chip; a tap opens it.

#include "engine/ui/ui.h"
#include "features/booking/data/booking.h"

namespace hub::booking {

engine::Node BookingTile(const Booking& booking, engine::Callback onTap);

}  // namespace hub::booking
