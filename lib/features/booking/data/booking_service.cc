/*
 * Talks to the server about bookings and reminder preferences and turns its JSON answers into
 * typed values. Reads check the shape of the answer and throw on a wrong one, so callers never get
 * a half-read list. upcomingBookings is built on listBookings and walks its pages, while
 * createBooking goes through offline::createOnce rather than a bare post. The one piece of state
 * is the shared api_.
 */
#include "features/booking/data/booking_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"
#include "core/offline/create_once.h"
#include "features/booking/data/booking_time.h"
#include "platform/json/json_values.h"

namespace hub::booking {

using nlohmann::json;

namespace {

const std::string kBookings = "/farmers/bookings";
const std::string kReminderPreferences = "/farmers/booking-reminder-preferences";

std::string bookingPath(std::int64_t id) { return kBookings + "/" + std::to_string(id); }

// A booking is found after a lost answer among the farmer's bookings, by its
// client, title and due time.
offline::OfflineCreateLookup bookingLookup() {
  return {.listPath = [](const offline::PushTarget&) { return kBookings; },
          .identifyingKeys = {"client_id", "title", "scheduled_at"}};
}

}  // namespace

engine::Task<BookingPage> BookingService::listBookings(int page, int pageSize, BookingListQuery query) {
  QueryParameters parameters{{"page", std::to_string(page)}, {"page_size", std::to_string(pageSize)}};
  if (query.status) parameters.emplace_back("status", *query.status);
  if (query.from) parameters.emplace_back("from_date", encodeBookingTime(*query.from));
  if (query.to) parameters.emplace_back("to_date", encodeBookingTime(*query.to));
  // The copy lives in the coroutine's frame, so the client outlasts the suspended request even if
  // the service is released meanwhile. The other requests here do the same.
  auto api = api_;
  const auto response = co_await api->get(kBookings, std::move(parameters));
  const json& answer = response.data;
  if (!answer.is_object()) throw std::runtime_error("The answer is not a list of bookings");
  BookingPage shown;
  // Absent or null "items" gives an empty page; any other non-array throws.
  if (const json* items = platform::member(answer, "items"); items && !items->is_null()) {
    if (!items->is_array()) throw std::runtime_error("The bookings are not a list");
    for (const auto& item : *items) {
      // One bad entry fails the whole page. Skipping it would shorten the page, and
      // upcomingBookings takes a short page for the last one.
      if (!item.is_object()) throw std::runtime_error("The answer holds a booking that is not a record");
      shown.items.push_back(Booking::fromJson(item));
    }
  }
  if (const json* total = platform::member(answer, "total"); total && !total->is_null()) {
    if (!total->is_number_integer()) throw std::runtime_error("The total of bookings is not a whole number");
    shown.total = total->get<std::int64_t>();
  }
  co_return shown;
}

engine::Task<std::vector<Booking>> BookingService::upcomingBookings(platform::DateTime from) {
  // The window is fixed once, so every page is cut from the same range.
  const BookingListQuery window{.from = from, .to = from.addDays(kUpcomingDays)};
  std::vector<Booking> upcoming;
  // With 4 matching bookings on each full page the count goes 4, 8, 10: the third page fills the
  // list and no fourth is asked for.
  for (int page = 1; page <= kUpcomingMaxPages && upcoming.size() < kUpcomingShown; ++page) {
    auto listing = listBookings(page, kUpcomingPageSize, window);
    BookingPage answer = co_await listing;
    // Moving a booking out leaves its slot in answer.items, so the size tested below still counts
    // what the server sent.
    for (auto& booking : answer.items)
      if (booking.upcoming() && upcoming.size() < kUpcomingShown) upcoming.push_back(std::move(booking));
    // A page with fewer than 10 entries is the last. With a total of 20, page 2 gives 2 * 10 >= 20
    // and saves asking for an empty page 3.
    if (answer.items.size() < std::size_t(kUpcomingPageSize) || std::int64_t(page) * kUpcomingPageSize >= answer.total)
      break;
  }
  co_return upcoming;
}

engine::Task<Booking> BookingService::getBooking(std::int64_t bookingId) {
  auto api = api_;
  const auto response = co_await api->get(bookingPath(bookingId));
  if (!response.data.is_object()) throw std::runtime_error("The answer is not a booking");
  co_return Booking::fromJson(response.data);
}

engine::Task<void> BookingService::createBooking(BookingDraft draft, std::function<void()> checking) {
  // Replaces whatever status the draft carries, and must come before bookingBody reads the draft.
  draft.status = "pending";
  nlohmann::ordered_json body = bookingBody(draft);
  const offline::OfflineCreateLookup rules = bookingLookup();
  json subject = json::object();
  // The subject is copied from the body before the body is moved below. An identifying key the
  // body lacks is kept as null, so the subject has the same keys for every booking.
  for (const auto& key : rules.identifyingKeys) subject[key] = body.contains(key) ? json(body[key]) : json();
  offline::OnlineCreate create{.kind = "booking",
                               .subject = std::move(subject),
                               .path = kBookings,
                               .body = std::move(body),
                               .lookUp = offline::listedCreate(kBookings, rules)};
  auto api = api_;
  auto posting = offline::createOnce(*api, std::move(create), std::move(checking));
  co_await posting;
}

engine::Task<void> BookingService::updateBooking(std::int64_t bookingId, BookingDraft draft) {
  auto api = api_;
  // Unlike createBooking, this leaves the draft's status as the caller set it.
  auto putting = api->put(bookingPath(bookingId), orderedJsonBody(bookingBody(draft)));
  co_await putting;
}

engine::Task<void> BookingService::deleteBooking(std::int64_t bookingId) {
  auto api = api_;
  co_await api->del(bookingPath(bookingId));
}

engine::Task<ReminderPreferences> BookingService::getReminderPreferences() {
  auto api = api_;
  const auto response = co_await api->get(kReminderPreferences);
  // No shape check is needed here, as fromJson itself throws on an answer that is not an object.
  co_return ReminderPreferences::fromJson(response.data);
}

engine::Task<void> BookingService::saveReminderPreferences(ReminderPreferences preferences) {
  auto api = api_;
  auto putting = api->put(kReminderPreferences, preferences.toJson());
  co_await putting;
}

std::shared_ptr<BookingService> createBookingService(platform::Ref ref) {
  return std::make_shared<BookingService>(ref.watch(apiClientProvider));
}

}  // namespace hub::booking
