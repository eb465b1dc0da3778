/*
 * Loads the bookings list a page at a time: the returned source asks the booking service and turns
 * each answer into rows, a total and a has-more flag.
 */
#include "features/booking/presentation/providers/booking_list_provider.h"

namespace hub::booking {

platform::ListSource<Booking, BookingListQuery> bookingListSource(platform::Ref ref) {
  auto service = ref.watch(bookingServiceProvider);
  platform::ListSource<Booking, BookingListQuery> source;
  source.server = [service](BookingListQuery query, int page) -> engine::Task<platform::ListPage<Booking>> {
    auto listing = service->listBookings(page, kBookingListPageSize, std::move(query));
    BookingPage answer = co_await listing;
    platform::ListPage<Booking> shown{.rows = std::move(answer.items), .total = answer.total};
    // With a total of 45, page 2 gives 40 < 45 and more follow; page 3 gives 60 and ends the list.
    shown.hasMore = std::int64_t(page) * kBookingListPageSize < answer.total;
    co_return shown;
  };
  return source;
}

}  // namespace hub::booking
