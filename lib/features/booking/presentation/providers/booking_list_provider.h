#pragma once
// The bookings list: pages of 20, "Load more" appending, for the filter the
// page applied. The server keeps the bookings; nothing of them is on the
// device.

#include "features/booking/data/booking_service.h"
#include "platform/state/list_notifier.h"

namespace hub::booking {

inline constexpr int kBookingListPageSize = 20;

using BookingList = platform::ListNotifier<Booking, BookingListQuery>;

platform::ListSource<Booking, BookingListQuery> bookingListSource(platform::Ref ref);

inline const auto bookingListProvider = platform::NotifierProvider<BookingList>::autoDispose(
    [] { return std::make_unique<BookingList>(bookingListSource); }, "bookingListProvider");

}  // namespace hub::booking
