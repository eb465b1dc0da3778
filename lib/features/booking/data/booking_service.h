#pragma once
// BookingService: the farmer's bookings ("/farmers/bookings") and the
// reminder preferences, kept on the server only. Every booking path is built
// here from an integer id.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/booking/data/booking.h"
#include "features/booking/data/booking_body.h"
#include "features/booking/data/reminder_preferences.h"
#include "platform/intl/date_time.h"
#include "platform/state/provider.h"

namespace hub::booking {

// One page of the booking list: "status" and the window sent only when set.
struct BookingListQuery {
  std::optional<std::string> status;
  std::optional<platform::DateTime> from;
  std::optional<platform::DateTime> to;
  bool operator==(const BookingListQuery&) const = default;
};

struct BookingPage {
  std::vector<Booking> items;
  std::int64_t total = 0;  // 0 when absent or null
};

// The home page's window: 14 calendar days, read 10 at a time, at most 10
// pages, until 10 pending or confirmed bookings are in.
inline constexpr int kUpcomingDays = 14;
inline constexpr int kUpcomingPageSize = 10;
inline constexpr int kUpcomingMaxPages = 10;
inline constexpr std::size_t kUpcomingShown = 10;

class BookingService {
 public:
  explicit BookingService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  engine::Task<BookingPage> listBookings(int page, int pageSize, BookingListQuery query = {});
  // The pending and confirmed bookings due from `from` to the same wall-clock
  // time 14 calendar days later, in the order received: page after page of
  // the window until 10 are in, the window ends or 10 pages were read.
  engine::Task<std::vector<Booking>> upcomingBookings(platform::DateTime from);
  engine::Task<Booking> getBooking(std::int64_t bookingId);
  // Reaches the server once however often it is pressed again after a lost
  // answer; `checking` is called while that is looked up.
  engine::Task<void> createBooking(BookingDraft draft, std::function<void()> checking = {});
  engine::Task<void> updateBooking(std::int64_t bookingId, BookingDraft draft);
  engine::Task<void> deleteBooking(std::int64_t bookingId);

  engine::Task<ReminderPreferences> getReminderPreferences();
  engine::Task<void> saveReminderPreferences(ReminderPreferences preferences);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<BookingService> createBookingService(platform::Ref ref);

inline const auto bookingServiceProvider =
    platform::Provider<std::shared_ptr<BookingService>>(createBookingService, "bookingServiceProvider");

}  // namespace hub::booking
