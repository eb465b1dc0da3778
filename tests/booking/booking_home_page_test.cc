/*
 * Checks what the booking home page asks for and shows: the 14-day window it sends, how it goes on
 * to a further page to find ten upcoming bookings, and how it recovers from a failed load. Where
 * dates matter, the zone and clock are set before the page opens, since the query is derived from
 * them. The request log and the visible texts are compared afterwards.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "platform/intl/date_time.h"
#include "tests/booking/booking_backend.h"
#include "tests/support/time_zone_scope.h"

namespace hub::booking {
namespace {

using engine::byText;
using nlohmann::json;
using platform::DateTime;

struct BookingHomeTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);

  static void at(testsupport::AppHarness& harness, const DateTime& now) { testing::setNow(harness, now); }
  void open(const std::string& shown = "Upcoming bookings") {
    app.go("/booking");
    app.waitFor(shown);
  }
  std::vector<std::pair<std::string, std::string>> firstQuery() {
    return app.sent("GET", "/farmers/bookings").front().queryParams;
  }
};

TEST_F(BookingHomeTest, TheWindowEndsFourteenCalendarDaysLater) {
  struct Case {
    const char* zone;
    // Kept as plain fields because the list is built before a zone is set; DateTime::local turns
    // them into an instant inside the zone of the case.
    DateTime::Fields now;
    const char* from;
    const char* to;
  };
  // In Berlin, 14 times 24 hours would end at 11:00 on 3 April, an hour late.
  const std::vector<Case> cases = {
      {"Africa/Blantyre", {2026, 3, 5, 10}, "2026-03-05T10:00:00.000", "2026-03-19T10:00:00.000"},
      // Across the change of 29 March the window still ends at 10:00.
      {"Europe/Berlin", {2026, 3, 20, 10}, "2026-03-20T10:00:00.000", "2026-04-03T10:00:00.000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    testsupport::TimeZoneScope zone(c.zone);
    // Each case has its own harness, so the first request in the log belongs to that case.
    testsupport::AppHarness home{"farmer"};
    testing::serveBooking(home);
    at(home, DateTime::local(c.now.year, c.now.month, c.now.day, c.now.hour));
    home.go("/booking");
    home.waitFor("No upcoming bookings. Add a client and create a booking.");
    EXPECT_EQ(home.sent("GET", "/farmers/bookings").front().queryParams,
              (std::vector<std::pair<std::string, std::string>>{
                  {"page", "1"}, {"page_size", "10"}, {"from_date", c.from}, {"to_date", c.to}}));
    EXPECT_TRUE(home.tester.exists(byText("Quick actions")));
  }
}

TEST_F(BookingHomeTest, FurtherPagesFillTheTenUpcomingInOrder) {
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  at(app, DateTime::local(2026, 3, 5, 10));
  // B0, B2, B4 and B6 are cancelled, so the first page, B0 to B9, yields six. The second page
  // fills the list with B10 to B13; B14 and B15 exceed ten, and Later lies past the window's end
  // on 19 March.
  for (int i = 0; i < 16; ++i)
    backend->addBooking({{"title", "B" + std::to_string(i)},
                         {"status", i < 10 && i % 2 == 0 && i < 8 ? "cancelled" : (i % 3 ? "pending" : "confirmed")},
                         {"scheduled_at", "2026-03-06T09:00:00"}});
  backend->addBooking({{"title", "Later"}, {"status", "pending"}, {"scheduled_at", "2026-03-30T09:00:00"}});
  open("B1");
  EXPECT_EQ(app.requestsTo("GET", "/farmers/bookings"), 2u);
  std::vector<std::string> shown;
  for (int i = 0; i < 16; ++i)
    if (app.tester.exists(byText("B" + std::to_string(i)))) shown.push_back("B" + std::to_string(i));
  EXPECT_EQ(shown, (std::vector<std::string>{"B1", "B3", "B5", "B7", "B8", "B9", "B10", "B11", "B12", "B13"}));
  EXPECT_FALSE(app.tester.exists(byText("Later")));
  EXPECT_TRUE(app.tester.exists(byText("Fri, Mar 6 · 09:00")));
}

TEST_F(BookingHomeTest, AFailedLoadOffersARetry) {
  app.server.onJson("GET", "/api/v1/farmers/bookings", {{"detail", "down"}}, 500);
  open("Failed to load");
  // The record has no title, client or time, so its row shows default texts; the pending status is
  // enough to list it.
  app.server.onJson("GET", "/api/v1/farmers/bookings", {{"items", {{{"id", 3}, {"status", "pending"}}}}});
  app.tester.tap(byText("Try Again"));
  app.waitFor("Booking");
  EXPECT_TRUE(app.tester.exists(byText("Client")));
  app.tester.tap(byText("Booking"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/booking/bookings/3");
}

}  // namespace
}  // namespace hub::booking
