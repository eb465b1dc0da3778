/*
 * Drives the bookings list page inside the app harness against a fake booking backend, and checks
 * paging, filters, a late answer and a failed page. A test seeds bookings first and then opens the
 * page; act() ties a user step to the list request it causes, so the checks after it see an
 * answered state. Results are read in three places: the rows held by the list provider, the
 * queries the harness recorded, and the text on screen.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/testing/finder.h"
#include "features/booking/presentation/providers/booking_list_provider.h"
#include "tests/booking/booking_backend.h"
#include "tests/support/time_zone_scope.h"

namespace hub::booking {
namespace {

using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

struct BookingsListTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);

  void addBookings(int count, const char* status = "pending") {
    // Titles are numbered from the backend's size, not from `i`, so they run on across calls:
    // three bookings and then one more give "Booking 0" to "Booking 3".
    for (int i = 0; i < count; ++i)
      backend->addBooking({{"title", "Booking " + std::to_string(backend->bookings.size())}, {"status", status}});
  }
  platform::ListState<Booking> state() { return app.container().read(bookingListProvider); }
  // Does `step`, then waits for the list request it makes to be answered.
  void act(const std::function<void()>& step) {
    // Counted before the step, so a request answered earlier cannot end the wait. A step that
    // sends no list request would leave the wait unsatisfied.
    const std::size_t before = app.requestsTo("GET", "/farmers/bookings");
    step();
    // Both halves are needed: the flags are still down just before the request goes out, and the
    // count rises while the answer is still on its way.
    app.waitUntil([&] {
      return app.requestsTo("GET", "/farmers/bookings") > before && !state().loading && !state().loadingMore;
    });
  }
  void open() {
    act([&] { app.go("/booking/bookings"); });
  }
  void loadMore() {
    app.tester.scrollUntilVisible(byText("Load more"), engine::byKind(engine::PrimitiveKind::List).first());
    act([&] { app.tester.tap(byText("Load more")); });
  }
  bool offersMore() {
    // The last loaded row sits at the end of the list, so a button after it is in reach once that
    // row shows: with 20 rows it is "Booking 19". This needs at least one row.
    app.tester.scrollUntilVisible(byText("Booking " + std::to_string(state().rows().size() - 1)),
                                  engine::byKind(engine::PrimitiveKind::List).first());
    return app.tester.exists(byText("Load more"));
  }
  std::string lastQuery() { return app.sent("GET", "/farmers/bookings").back().query; }
  void openFilter() {
    app.tester.tap(byTooltip("Filter"));
    app.waitFor("Apply");
  }
};

TEST_F(BookingsListTest, PagesOfTwentyUpToTheTotal) {
  // 45 bookings make pages of 20, 20 and 5, so the third page reaches the total and the offer must
  // go.
  addBookings(45);
  open();
  EXPECT_EQ(lastQuery(), "page=1&page_size=20");
  EXPECT_EQ(state().rows().size(), 20u);
  EXPECT_TRUE(offersMore());
  loadMore();
  EXPECT_EQ(state().rows().size(), 40u);
  EXPECT_TRUE(offersMore());
  loadMore();
  EXPECT_EQ(lastQuery(), "page=3&page_size=20");
  EXPECT_EQ(state().rows().size(), 45u);
  EXPECT_FALSE(offersMore());
  // The seeded bookings carry a title and a status but no priority, so this label is a default.
  EXPECT_TRUE(app.tester.exists(byText("Normal priority")));
}

TEST_F(BookingsListTest, TheFilterChangesOnlyOnApply) {
  // Zone and clock are fixed so that the picked day and the `to_date` sent do not depend on the
  // machine running the test.
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  testing::setNow(app, platform::DateTime::local(2026, 3, 1, 8));
  addBookings(3);
  addBookings(1, "completed");
  open();
  openFilter();
  app.tester.select(engine::byKind(engine::PrimitiveKind::Dropdown), "Completed");
  app.settle();
  app.tester.back();  // dismissed
  app.settle();
  // The refresh forces a new request. Had the dismissed choice leaked into the filter, the query
  // would carry a status and fewer than 3 + 1 rows would come back.
  act([&] { app.tester.pullToRefresh(byText("Booking 0")); });
  EXPECT_EQ(lastQuery(), "page=1&page_size=20");
  EXPECT_EQ(state().rows().size(), 4u);

  openFilter();
  app.tester.select(engine::byKind(engine::PrimitiveKind::Dropdown), "Completed");
  app.tester.tap(byText("To date"));
  app.settle();
  app.tester.pickDate(engine::byKind(engine::PrimitiveKind::DatePicker), {2026, 3, 5});
  app.tester.tap(byText("OK"));
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("3/5/2026")));
  act([&] { app.tester.tap(byText("Apply")); });
  // The pairs are compared in order and in full, so an extra parameter fails too. The day goes out
  // as its midnight with no zone suffix.
  EXPECT_EQ(app.sent("GET", "/farmers/bookings").back().queryParams,
            (std::vector<std::pair<std::string, std::string>>{
                {"page", "1"}, {"page_size", "20"}, {"status", "completed"}, {"to_date", "2026-03-05T00:00:00.000"}}));
  EXPECT_TRUE(app.tester.exists(byText("No bookings")));
}

TEST_F(BookingsListTest, ASlowPageOfTheOldFilterIsDropped) {
  addBookings(25);
  addBookings(2, "completed");
  open();
  std::atomic<bool> release = false;
  // Holds back page 2 alone. The filtered request asks for page 1, so it is answered while the old
  // page still waits.
  backend->onBookingListAnswer = [&](const RecordedRequest& r, Reply& reply) {
    if (r.queryParam("page") == "2") reply.heldUntil = [&] { return release.load(); };
  };
  app.tester.scrollUntilVisible(byText("Load more"), engine::byKind(engine::PrimitiveKind::List).first());
  // Tapped directly instead of through loadMore(), whose act() would wait for the very answer
  // being held.
  app.tester.tap(byText("Load more"));
  app.waitForRequests("GET", "/farmers/bookings", 2);
  app.tester.tap(byTooltip("Filter"));
  app.waitFor("Apply");
  app.tester.select(engine::byKind(engine::PrimitiveKind::Dropdown), "Completed");
  app.tester.tap(byText("Apply"));
  app.waitForRequests("GET", "/farmers/bookings", 3);
  app.tester.pumpUntil([&] { return !state().loading; });
  // Released once the filtered list has loaded, which makes the old page the last answer to
  // arrive.
  release = true;
  app.settle();
  // Page 2 of the 27 unfiltered bookings holds 7 rows; appending them to the 2 completed ones
  // would give 9.
  EXPECT_EQ(state().rows().size(), 2u);
}

TEST_F(BookingsListTest, AFailedLoadMoreKeepsItsRowsAndItsRetryAddsThePage) {
  addBookings(30);
  open();
  bool fail = true;
  // Installed after open(), so the first page has already loaded and the failure hits page 2.
  backend->onBookingListAnswer = [&](const RecordedRequest&, Reply& reply) {
    if (fail) reply = Reply::json({{"detail", "down"}}, 500);
  };
  // act() returns after a failure as well, since it waits for the loading flags to drop and not
  // for new rows.
  loadMore();
  EXPECT_EQ(state().rows().size(), 20u);
  EXPECT_TRUE(app.tester.exists(byText("Booking 0")));
  fail = false;
  // The retry must ask for page 2 again, neither page 1 nor page 3, to bring 20 rows to 30.
  act([&] { app.tester.tap(byText("Try Again")); });
  EXPECT_EQ(lastQuery(), "page=2&page_size=20");
  EXPECT_EQ(state().rows().size(), 30u);
}

}  // namespace
}  // namespace hub::booking
