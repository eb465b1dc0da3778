/*
 * Drives the booking detail page in an app harness against a fake backend, checking which rows a
 * record brings up, how deletion is confirmed, and what a failed load or delete leaves on screen.
 * Records go into the backend, then open() pushes the page and waits for a text that shows it is
 * ready. The request log and the router's location tell what the page did besides drawing.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "platform/routing/router.h"
#include "tests/booking/booking_backend.h"
#include "tests/support/time_zone_scope.h"

namespace hub::booking {
namespace {

using engine::byText;
using engine::byTooltip;
using nlohmann::json;

struct BookingDetailTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);

  // Goes to the client list first so that the detail page is pushed on top of another one. The
  // push is detached: the test doesn't await its result but waits for the text instead.
  void open(std::int64_t id, const std::string& shown) {
    app.go("/booking/clients");
    app.settle();
    engine::detach(app.router().pushAny("/booking/bookings/" + std::to_string(id)));
    app.waitFor(shown);
  }
};

TEST_F(BookingDetailTest, ShowsOnlyTheRowsABookingHas) {
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  struct Case {
    const char* name;
    json booking;
    std::vector<std::string> shown, absent;
  };
  // Empty texts and a time that can't be parsed hide their rows just as missing values do, while a
  // missing client keeps its row with a dash.
  const std::vector<Case> cases = {
      {"only an id",
       {{"id", 1}},
       {"Booking", "pending", "Priority", "Normal", "Payment status", "Unpaid", "Client", "—", "Edit booking"},
       {"Farm", "Date & time", "Type", "Quantity", "Notes"}},
      {"everything",
       {{"id", 2},
        {"title", "Egg supply"},
        {"client_name", "Ama Farm"},
        {"farm_name", "Hill farm"},
        {"scheduled_at", "2026-03-09T09:30:00.000"},
        {"booking_type", "eggs"},
        {"quantity", 2.0},
        {"quantity_unit", "trays"},
        {"notes", "Back gate"},
        {"status", "confirmed"},
        {"priority", "urgent"},
        {"payment_status", "partial"}},
       {"Egg supply", "confirmed", "Urgent", "Partial", "Ama Farm", "Farm", "Hill farm",
        "Monday, March 9, 2026 · 09:30", "eggs", "2.0 trays", "Back gate"},
       {}},
      {"a bare quantity, an empty farm, an unparsable time",
       {{"id", 3}, {"quantity", 3}, {"farm_name", ""}, {"scheduled_at", "soon"}, {"notes", ""}},
       {"3"},
       {"Farm", "Date & time", "Notes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend->addBooking(c.booking);
    open(c.booking["id"], "Edit booking");
    for (const auto& text : c.shown) EXPECT_TRUE(app.tester.exists(byText(text))) << text;
    for (const auto& text : c.absent) EXPECT_FALSE(app.tester.exists(byText(text))) << text;
  }
}

TEST_F(BookingDetailTest, DeleteAsksFirstAndRunsOnce) {
  backend->addBooking({{"id", 7}, {"title", "Egg supply"}});
  open(7, "Egg supply");
  app.tester.tap(byTooltip("Delete"));
  app.waitFor("Delete booking?");
  app.tester.tap(byText("Cancel"));
  app.settle();
  EXPECT_EQ(app.requestsTo("DELETE", "/farmers/bookings/7"), 0u);

  app.tester.tap(byTooltip("Delete"));
  app.waitFor("Delete booking?");
  // Two quick taps on the confirming button must still send one DELETE.
  app.tester.tapTwice(byText("Delete"));
  app.waitFor("Booking deleted");
  EXPECT_EQ(app.requestsTo("DELETE", "/farmers/bookings/7"), 1u);
  // Ends on the booking home, though the page was opened over /booking/clients.
  EXPECT_EQ(app.router().location(), "/booking");
}

TEST_F(BookingDetailTest, FailuresShowTheirText) {
  // No booking 404 exists yet, so the load fails; adding it before the retry lets the same page
  // recover.
  open(404, "Try Again");
  backend->addBooking({{"id", 404}, {"title", "Found now"}});
  app.tester.tap(byText("Try Again"));
  app.waitFor("Found now");

  // Overrides the answer for this method and path, so the load above works and the delete fails.
  app.server.onJson("DELETE", "/api/v1/farmers/bookings/404", {{"detail", "Server down"}}, 500);
  app.tester.tap(byTooltip("Delete"));
  app.waitFor("Delete booking?");
  app.tester.tap(byText("Delete"));
  app.waitUntil([&] { return app.tester.exists(engine::byTextContaining("Error: ")); });
  EXPECT_TRUE(app.tester.exists(byText("Found now")));
}

}  // namespace
}  // namespace hub::booking
