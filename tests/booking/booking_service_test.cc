/*
 * Tests the booking service by itself, against the fake backend and with no page opened. Calls are
 * run to their end on the main loop with runUntilComplete, then a test looks at the request that
 * went out, the value returned or what the backend now holds. Where a malformed answer is needed,
 * onJson takes the place of the backend's own.
 */
#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "features/booking/data/booking_service.h"
#include "platform/json/json_field_error.h"
#include "tests/booking/booking_backend.h"
#include "tests/support/time_zone_scope.h"

namespace hub::booking {
namespace {

using engine::runUntilComplete;
using nlohmann::json;
using platform::DateTime;

// Members are initialised in order after the harness base, so the fake backend is in place before
// the service is read from the container.
struct BookingServiceApp : testsupport::AppHarness {
  BookingServiceApp() : AppHarness("farmer") {}
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(*this);
  std::shared_ptr<BookingService> service = container().read(bookingServiceProvider);
  // Needs at least one list request in the log; back() takes the newest.
  std::string lastQuery() { return sent("GET", "/farmers/bookings").back().query; }
};

TEST(BookingService, ListsSendOnlyTheFiltersSetAndReadThePage) {
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  BookingServiceApp app;
  for (int i = 0; i < 3; ++i)
    app.backend->addBooking({{"title", "B" + std::to_string(i)},
                             {"status", i == 1 ? "completed" : "pending"},
                             {"scheduled_at", "2026-03-0" + std::to_string(5 + i) + "T10:00:00"}});
  BookingPage page = runUntilComplete(app.service->listBookings(1, 20));
  EXPECT_EQ(app.lastQuery(), "page=1&page_size=20");
  EXPECT_EQ(page.items.size(), 3u);
  EXPECT_EQ(page.total, 3);

  // The status and dates follow the page parameters, and the 7 microseconds in the end date must
  // survive the encoding.
  page = runUntilComplete(app.service->listBookings(
      2, 10,
      {.status = "completed", .from = DateTime::local(2026, 3, 5), .to = DateTime::local(2026, 3, 19, 10, 0, 0, 7)}));
  EXPECT_EQ(app.sent("GET", "/farmers/bookings").back().queryParams,
            (std::vector<std::pair<std::string, std::string>>{{"page", "2"},
                                                              {"page_size", "10"},
                                                              {"status", "completed"},
                                                              {"from_date", "2026-03-05T00:00:00.000"},
                                                              {"to_date", "2026-03-19T10:00:00.000007"}}));

  // Missing or null items and a missing total read as an empty page, while a wrong type fails the
  // call instead of passing for an empty list.
  struct Case {
    const char* name;
    json answer;
    std::size_t items;
    std::int64_t total;
    bool fails;
  };
  const std::vector<Case> cases = {{"items null, total absent", {{"items", nullptr}}, 0, 0, false},
                                   {"no items", json::object(), 0, 0, false},
                                   {"not an object", json::array(), 0, 0, true},
                                   {"an item that is no record", {{"items", {1}}}, 0, 0, true},
                                   {"a total that is text", {{"items", json::array()}, {"total", "3"}}, 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the three bookings added above, and replaces the answer of the case before.
    app.server.onJson("GET", "/api/v1/farmers/bookings", c.answer);
    if (c.fails) {
      // Accepts any exception type: the test fixes that the call fails, not how.
      EXPECT_ANY_THROW(runUntilComplete(app.service->listBookings(1, 20)));
      continue;
    }
    page = runUntilComplete(app.service->listBookings(1, 20));
    EXPECT_EQ(page.items.size(), c.items);
    EXPECT_EQ(page.total, c.total);
  }
}

TEST(BookingService, CreateSendsPendingOnceUpdateAndDeleteUseTheId) {
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  BookingServiceApp app;
  BookingDraft draft{.clientId = 12, .title = "Eggs", .scheduledAt = DateTime::local(2026, 3, 9, 9, 30)};
  // Differs from pending on purpose: a create sends pending whatever the draft says, while the
  // update below sends the draft's own status.
  draft.status = "completed";
  runUntilComplete(app.service->createBooking(draft));
  // Stops the test if nothing was posted, since the next line takes the last element of the log.
  ASSERT_EQ(app.requestsTo("POST", "/farmers/bookings"), 1u);
  const json created = app.sent("POST", "/farmers/bookings").back().json();
  EXPECT_EQ(created["status"], "pending");
  EXPECT_EQ(created.size(), 13u);
  // The create goes out in the body's key order too.
  const std::string posted = app.sent("POST", "/farmers/bookings").back().body;
  // Position 1 is right after the opening brace, so client_id is the first key; sorted keys would
  // put booking_type there.
  EXPECT_EQ(posted.find("\"client_id\""), 1u);
  EXPECT_LT(posted.find("\"title\""), posted.find("\"scheduled_at\""));
  EXPECT_LT(posted.find("\"total_amount\""), posted.find("\"currency\""));
  // Reading bookings[0] below needs this record to exist.
  ASSERT_EQ(app.backend->bookings.size(), 1u);

  // The draft carries no id; the backend gave one when it stored the booking.
  const std::int64_t id = app.backend->bookings[0]["id"];
  draft.title = "Eggs, 3 trays";
  runUntilComplete(app.service->updateBooking(id, draft));
  // The update goes as the form says, keys in order.
  const std::string put = app.sent("PUT", "/farmers/bookings/" + std::to_string(id)).back().body;
  EXPECT_EQ(put.find("\"client_id\""), 1u);
  EXPECT_NE(put.find("\"status\":\"completed\""), std::string::npos);
  EXPECT_EQ(runUntilComplete(app.service->getBooking(id)).title(), "Eggs, 3 trays");

  runUntilComplete(app.service->deleteBooking(id));
  EXPECT_TRUE(app.backend->bookings.empty());
  // With the record gone, a read must fail rather than return a booking made of defaults.
  EXPECT_ANY_THROW(runUntilComplete(app.service->getBooking(id)));
}

TEST(BookingService, ReminderPreferencesGoBackWithAllSixKeys) {
  BookingServiceApp app;
  // Two of the six keys are stored; the others take their defaults on reading, so saving writes
  // back a complete set.
  app.backend->reminderPreferences = {{"hours_before_value", 5}, {"remind_hours_before", false}};
  ReminderPreferences p = runUntilComplete(app.service->getReminderPreferences());
  EXPECT_EQ(p.hoursBeforeValue, 5);
  EXPECT_FALSE(p.hoursBefore);
  runUntilComplete(app.service->saveReminderPreferences(p));
  EXPECT_EQ(app.backend->reminderPreferences, (json{{"remind_3_days_before", true},
                                                    {"remind_2_days_before", true},
                                                    {"remind_1_day_before", true},
                                                    {"remind_hours_before", false},
                                                    {"hours_before_value", 5},
                                                    {"remind_when_due", true}}));
  // A number isn't taken for a boolean, even 1: the read throws.
  app.server.onJson("GET", "/api/v1/farmers/booking-reminder-preferences", {{"remind_when_due", 1}});
  EXPECT_THROW(runUntilComplete(app.service->getReminderPreferences()), platform::JsonFieldError);
}

}  // namespace
}  // namespace hub::booking
