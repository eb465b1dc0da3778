#pragma once
// The bookings list's filter sheet: status, from and to day. It edits a copy
// of the list's filter and completes with it only on "Apply"; dismissed, it
// completes with none and the list's filter stays as it was.

#include <optional>

#include "engine/ui/ui.h"
#include "features/booking/data/booking_service.h"

namespace hub::booking {

engine::Task<std::optional<BookingListQuery>> showBookingFilterSheet(engine::BuildContext& context,
                                                                     BookingListQuery current);

}  // namespace hub::booking
