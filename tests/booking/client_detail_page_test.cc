/*
 * Exercises the page of a single client: what it shows for sparse and full records, the chat link,
 * the booking shortcut, editing and deleting activities, deleting the client, and retrying a
 * failed load. The fixture seeds client 3, and open() reaches the page from the clients list, so
 * there is a page to return to. Tests shape the backend's data or override a route before the page
 * asks for it, then check screen text, the router's location and the requests sent.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "platform/routing/router.h"
#include "tests/booking/booking_backend.h"
#include "tests/support/time_zone_scope.h"

namespace hub::booking {
namespace {

using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using nlohmann::json;

struct ClientDetailTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);

  void SetUp() override { backend->addClient({{"id", 3}, {"name", "Ama Farm"}}); }
  // `before` runs once the list is shown, before the client is asked.
  void open(const std::function<void()>& before = {}, const std::string& shown = "Log sales activity") {
    // The list goes underneath first; the delete test relies on it, expecting to land on
    // "/booking/clients" when the page closes.
    app.go("/booking/clients");
    app.settle();
    if (before) before();
    // Detached rather than awaited, so the test can work with the page while it is open.
    engine::detach(app.router().pushAny("/booking/clients/3"));
    // `shown` marks the page as ready. A test that expects the load to fail has to pass another
    // text, as the default belongs to a loaded client.
    app.waitFor(shown);
  }
  void tap(const engine::Finder& f) {
    app.tester.tap(f);
    app.settle();
  }
  void longPress(const std::string& text) {
    app.tester.longPress(byText(text));
    app.settle();
  }
  // Call it before open(), because the page asks for the room while loading. A later call replaces
  // the answer for the same route, which the case loop relies on.
  void chatRoom(json answer, int status = 200) {
    app.server.onJson("GET", "/api/v1/crm/clients/3/chat-room", std::move(answer), status);
  }
};

TEST_F(ClientDetailTest, ABareClientShowsOnlyWhatItHas) {
  struct Case {
    const char* name;
    json answer;
    int status;
    bool chat;
  };
  // A null room and a failed request must look the same: no chat button, and the rest of the page
  // unharmed.
  const std::vector<Case> cases = {{"no room", {{"chat_room_id", nullptr}}, 200, false},
                                   {"a failed request", {{"detail", "down"}}, 500, false},
                                   {"room 31", {{"chat_room_id", 31}}, 200, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chatRoom(c.answer, c.status);
    open();
    EXPECT_TRUE(app.tester.exists(byText("Ama Farm")));
    for (const char* absent : {"Call", "WhatsApp", "Email", "Phone", "Sales activity", "Marketplace orders"})
      EXPECT_FALSE(app.tester.exists(byText(absent))) << absent;
    EXPECT_FALSE(app.tester.exists(byTextContaining("Converted from sales lead")));
    EXPECT_EQ(app.tester.exists(byText("Open chat")), c.chat);
  }
  // Uses the page left open by the last case, so the case with room 31 has to stay last.
  tap(byText("Open chat"));
  EXPECT_EQ(app.router().location(), "/chat/31");
}

TEST_F(ClientDetailTest, ShowsTheContactTagsActivitiesAndOrders) {
  // Blantyre is two hours ahead of UTC, which turns 12:30Z into the "2:30 PM" expected below.
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  *backend->client(3) = {{"id", 3},
                         {"name", "Ama Farm"},
                         {"contact_phone", "0999 1"},
                         {"tags", {{{"name", "eggs"}}}},
                         {"converted_from_lead_id", 12}};
  // Each entry covers one form of the subtitle: a type without a time gives "call", no type falls
  // back to "note", both give "call · Mar 5 2:30 PM", and a time that cannot be parsed is dropped,
  // leaving "sms".
  backend->crm->clientActivities[3] = {
      {{"id", 1}, {"summary", "Rang"}, {"activity_type", "call"}},
      {{"id", 2}, {"summary", "Met"}},
      {{"id", 3}, {"summary", "Visit"}, {"activity_type", "call"}, {"occurred_at", "2026-03-05T12:30:00Z"}},
      {{"id", 4}, {"summary", "Odd"}, {"activity_type", "sms"}, {"occurred_at", "soon"}}};
  backend->clientOrders[3] = {{{"id", 9},
                               {"order_number", "ORD-9"},
                               {"status", "delivered"},
                               {"payment_status", "paid"},
                               {"total_amount", 1500}}};
  open();
  for (const char* shown :
       {"Call", "eggs", "Phone", "0999 1", "Converted from sales lead #12", "call", "note", "call · Mar 5 2:30 PM",
        "sms", "Sales activity", "Marketplace orders", "ORD-9", "paid · 1500 MWK", "delivered"})
    EXPECT_TRUE(app.tester.exists(byText(shown))) << shown;
  // The record has a phone but no e-mail, so one contact row must not bring the other with it.
  EXPECT_FALSE(app.tester.exists(byText("Email")));
  tap(byText("ORD-9"));
  EXPECT_EQ(app.router().location(), "/marketplace/orders/9");
}

TEST_F(ClientDetailTest, NewBookingOpensTheBookingFormForTheClient) {
  open();
  app.tester.scrollUntilVisible(byText("New booking for this client"),
                                engine::byKind(engine::PrimitiveKind::Scroll).first());
  tap(byText("New booking for this client"));
  // The client travels in the query string, which is how the booking form learns whom the booking
  // is for.
  EXPECT_EQ(app.router().location(), "/booking/bookings/new?client_id=3");
}

TEST_F(ClientDetailTest, ActivitiesAreEditedWithASummaryOrDeletedWhenConfirmed) {
  backend->crm->clientActivities[3] = {{{"id", 1}, {"summary", "Rang"}, {"activity_type", "call"}}};
  open();
  // The harness's own request helpers take paths without the "/api/v1" prefix, whereas routes
  // registered on `app.server` include it.
  const std::string activityPath = "/crm/clients/3/activities/1";

  longPress("Rang");
  tap(byText("Edit"));
  tap(byText("Cancel"));
  longPress("Rang");
  tap(byText("Delete"));
  tap(byText("Cancel"));
  // The counts are unsigned, so a sum of zero proves that neither request was sent.
  EXPECT_EQ(app.requestsTo("PUT", activityPath) + app.requestsTo("DELETE", activityPath), 0u);

  longPress("Rang");
  tap(byText("Edit"));
  // Spaces alone count as an empty summary: the dialog stays open with a message, and the next
  // text goes into the same field.
  app.tester.enterText(engine::byFieldLabel("Summary"), "   ");
  tap(byText("Save"));
  EXPECT_TRUE(app.tester.exists(byText("Enter a summary")));
  EXPECT_EQ(app.requestsTo("PUT", activityPath), 0u);
  app.tester.enterText(engine::byFieldLabel("Summary"), " Rang twice ");
  tap(byText("Save"));
  // The body is compared whole: the summary is trimmed and the unchanged activity type is not sent
  // along.
  EXPECT_EQ(app.sent("PUT", activityPath).back().json(), (json{{"summary", "Rang twice"}}));
  EXPECT_TRUE(app.tester.exists(byText("Rang twice")));

  // A secondary tap must open the same menu as the long press used above.
  app.tester.secondaryTap(byText("Rang twice"));
  app.settle();
  tap(byText("Delete"));
  // More than one text may read "Delete" by now; the last match is the one that confirms, as the
  // request count then shows.
  tap(byText("Delete").last());
  EXPECT_EQ(app.requestsTo("DELETE", activityPath), 1u);
  EXPECT_FALSE(app.tester.exists(byText("Rang twice")));
}

TEST_F(ClientDetailTest, DeletingTheClientAsksFirst) {
  open();
  tap(byTooltip("Delete"));
  EXPECT_TRUE(app.tester.exists(byText("This will also delete all bookings for this client. This cannot be undone.")));
  tap(byText("Cancel"));
  EXPECT_EQ(app.requestsTo("DELETE", "/farmers/clients/3"), 0u);

  // Fails whichever request comes next, so it is set right before the deletion. Opening the
  // confirmation must not send a request, or that one would take the failure.
  app.server.failNext(1, 500);
  tap(byTooltip("Delete"));
  tap(byText("Delete"));
  EXPECT_TRUE(app.tester.exists(byTextContaining("Error: ")));
  // A failed deletion keeps the page open, which is what lets the same steps be repeated below.
  EXPECT_EQ(app.router().location(), "/booking/clients/3");

  tap(byTooltip("Delete"));
  tap(byText("Delete"));
  EXPECT_EQ(backend->client(3), nullptr);
  EXPECT_TRUE(app.tester.exists(byText("Client deleted")));
  EXPECT_EQ(app.router().location(), "/booking/clients");
}

TEST_F(ClientDetailTest, AFailedRecordOffersARetry) {
  // Only the client's record fails, once; the page's other reads go as usual.
  int asked = 0;
  // The route is replaced in `before`, once the list has settled, so the first ask counted is the
  // detail page's own.
  open(
      [&] {
        app.server.on("GET", "/api/v1/farmers/clients/3", [&](const testsupport::RecordedRequest&) {
          // The post-increment makes the first ask see 0 and fail; the retry sees 1 and gets the
          // stored record.
          if (asked++ == 0) return testsupport::Reply::json({{"detail", "Server error"}}, 500);
          return testsupport::Reply::json(*backend->client(3));
        });
      },
      "Try Again");
  // Without a record there is no name to show, so the title falls back to a plain "Client".
  EXPECT_TRUE(app.tester.exists(byText("Client")));
  tap(byText("Try Again"));
  EXPECT_TRUE(app.tester.exists(byText("Ama Farm")));
}

}  // namespace
}  // namespace hub::booking
