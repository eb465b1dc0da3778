#pragma once
// The home page's upcoming bookings, from the moment they are asked for.

#include <vector>

#include "features/booking/data/booking_service.h"
#include "platform/state/future_provider.h"

namespace hub::booking {

engine::Task<std::vector<Booking>> fetchUpcomingBookings(platform::Ref ref);

inline const auto upcomingBookingsProvider =
    platform::FutureProvider<std::vector<Booking>>::autoDispose(fetchUpcomingBookings, "upcomingBookingsProvider");

}  // namespace hub::booking
