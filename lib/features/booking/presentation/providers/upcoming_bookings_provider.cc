/*
 * Asks the booking service for bookings from the current time, read anew at each fetch, and passes
 * the answer on.
 */
#include "features/booking/presentation/providers/upcoming_bookings_provider.h"

namespace hub::booking {

engine::Task<std::vector<Booking>> fetchUpcomingBookings(platform::Ref ref) {
  auto service = ref.watch(bookingServiceProvider);
  auto reading = service->upcomingBookings(platform::DateTime::now());
  co_return co_await reading;
}

}  // namespace hub::booking
