#pragma once
// A booking on the bookings list: title, client and due time, priority, the
// status chip; a tap opens it.

#include "engine/ui/ui.h"
#include "features/booking/data/booking.h"

namespace hub::booking {

engine::Node BookingListTile(const Booking& booking, engine::Callback onTap);

}  // namespace hub::booking
