/*
 * Fills in and saves the booking form through the app harness, with a fake backend behind it.
 * SetUp seeds one farm and three clients; open() pushes a form and waits until its client list has
 * been fetched, after which a test types, picks and calls save() or create(). Most results are
 * read from the last POST body, so lastPost() needs a booking to have been sent. One test leaves
 * out the page and checks the client choices and their filter directly.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "features/booking/data/booking_choices.h"
#include "tests/booking/booking_backend.h"
#include "tests/support/time_zone_scope.h"

namespace hub::booking {
namespace {

using engine::byFieldLabel;
using engine::byKind;
using engine::byText;
using engine::descendant;
using engine::PrimitiveKind;
using nlohmann::json;
using platform::DateTime;

struct BookingFormTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);

  // The picker search relies on where 099 occurs: in the phone number of client 13, in the name of
  // client 14, and nowhere in client 12.
  void SetUp() override {
    backend->farms = {{{"id", 5}, {"name", "Hill farm"}}};
    backend->addClient({{"id", 12}, {"name", "Ama Farm"}, {"contact_email", "ama@x.mw"}});
    backend->addClient({{"id", 13}, {"name", "Kofi"}, {"contact_phone", "0999 1"}});
    backend->addClient({{"id", 14}, {"name", "Chikondi 099"}});
  }
  // The request count is taken before the push because the loading text is also absent before the
  // form starts to load; a further request tells the two apart. Failed requests count as well, so
  // this also works when the client list answers 500.
  void open(const std::string& location, const std::string& shown = "Title *") {
    app.go("/booking/clients");
    app.settle();
    pagesBefore = clientPages();
    engine::detach(app.router().pushAny(location));
    app.waitUntil([&] { return app.tester.exists(byFieldLabel(shown)); });
    // The picker's clients have come.
    app.waitUntil([&] { return !app.tester.exists(byText("Loading clients…")) && clientPages() > pagesBefore; });
    app.settle();
  }
  // Counts just the requests with a page size of 100, which the form's picker uses, so that a
  // client request of another size can't end the wait in open().
  std::size_t clientPages() {
    std::size_t pages = 0;
    for (const auto& r : app.sent("GET", "/farmers/clients"))
      if (r.queryParam("page_size") == "100") ++pages;
    return pages;
  }
  std::size_t pagesBefore = 0;
  // Doesn't wait for a request, since a refused form sends none; create() adds that wait.
  void save(const std::string& label = "Create booking") {
    app.tester.scrollUntilVisible(byText(label), byKind(PrimitiveKind::Scroll).first());
    app.tester.tap(byText(label));
    app.settle();
  }
  void chooseClient(const std::string& name) {
    app.tester.tap(byFieldLabel("Client *"));
    app.waitFor("Select client");
    app.tester.tap(byText(name));
    app.settle();
  }
  json lastPost() { return app.sent("POST", "/farmers/bookings").back().json(); }
  // Saves a new booking and waits for it to be posted.
  void create() {
    // Comparing with the count before saving keeps lastPost() from returning an earlier booking of
    // the same test.
    const std::size_t before = app.requestsTo("POST", "/farmers/bookings");
    save();
    app.waitUntil([&] { return app.requestsTo("POST", "/farmers/bookings") > before; });
    app.settle();
  }
};

TEST_F(BookingFormTest, AClientIdPreselectsItsClient) {
  open("/booking/bookings/new?client_id=12");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Client *")), "Ama Farm");
  open("/booking/bookings/new?client_id=x");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Client *")), "");
}

TEST_F(BookingFormTest, AnUntouchedFormIsRefusedAndANumberMustBeOne) {
  open("/booking/bookings/new");
  save();
  // These are the client and the title, which are filled in next.
  EXPECT_EQ(app.tester.count(byText("Required")), 2);
  chooseClient("Kofi");
  app.tester.enterText(byFieldLabel("Title *"), "Eggs");
  for (const char* typed : {"2,5", "abc"}) {
    app.tester.enterText(byFieldLabel("Quantity"), typed);
    save();
    EXPECT_TRUE(app.tester.exists(byText("Enter a number"))) << typed;
  }
  EXPECT_EQ(app.requestsTo("POST", "/farmers/bookings"), 0u);
  app.tester.enterText(byFieldLabel("Quantity"), "2");
  app.tester.enterText(byFieldLabel("Currency"), "  ");
  save();
  app.waitFor("Booking created");
  // A typed 2 goes out as a floating-point number, the untouched amount as null, and the blank
  // currency falls back to MWK.
  EXPECT_EQ(lastPost()["quantity"].dump(), "2.0");
  EXPECT_EQ(lastPost()["total_amount"], nullptr);
  EXPECT_EQ(lastPost()["currency"], "MWK");
  EXPECT_EQ(lastPost()["client_id"], 13);
  EXPECT_EQ(app.router().location(), "/booking");
}

TEST_F(BookingFormTest, TheDateIsTomorrowAtTheTimeOpenedOrTheOnePicked) {
  testsupport::TimeZoneScope zone("America/New_York");
  // Starting 250 ms into the second leaves 750 ms for the frames that run before the form reads
  // the clock, so the seconds compared below stay at 30.
  testing::setNow(app, DateTime::local(2026, 3, 7, 9, 15, 30, 250'000));
  open("/booking/bookings/new?client_id=12");
  app.tester.enterText(byFieldLabel("Title *"), "Eggs");
  create();
  // Tomorrow at the time the page opened (the test's clock ran on a few
  // frames meanwhile); across the change of 8 March 24 hours would give 10:15.
  EXPECT_EQ(lastPost()["scheduled_at"].get<std::string>().substr(0, 20), "2026-03-08T09:15:30.");

  struct Case {
    engine::CalendarDate day;
    engine::TimeOfDay time;
    const char* sent;
  };
  // On 8 March New York's clocks jump from 02:00 to 03:00, so the picked 02:30 doesn't exist and
  // is sent as 03:30. The following day has no such gap and goes as picked.
  for (const Case& c : {Case{{2026, 3, 9}, {9, 30}, "2026-03-09T09:30:00.000"},
                        Case{{2026, 3, 8}, {2, 30}, "2026-03-08T03:30:00.000"}}) {
    SCOPED_TRACE(c.sent);
    open("/booking/bookings/new?client_id=12");
    app.tester.enterText(byFieldLabel("Title *"), "Eggs");
    const auto modal = byKind(PrimitiveKind::ModalRoute);
    app.tester.tap(byText("Date & time"));
    app.settle();
    app.tester.pickDate(descendant(modal, byKind(PrimitiveKind::DatePicker)).last(), c.day);
    app.tester.tap(byText("OK").last());
    app.settle();
    // The time picker comes up after the date has been confirmed, so the order of these steps
    // matters.
    app.tester.pickTime(descendant(modal, byKind(PrimitiveKind::TimePicker)).last(), c.time);
    app.tester.tap(byText("OK").last());
    app.settle();
    create();
    EXPECT_EQ(lastPost()["scheduled_at"], c.sent);
  }
  backend->addBooking({{"id", 9}, {"scheduled_at", "2026-03-09T09:30:00.000"}});
  open("/booking/bookings/9/edit", "Status");
  // The detail page must show the stored 09:30 without shifting it by New York's offset.
  engine::detach(app.router().pushAny("/booking/bookings/9"));
  app.waitFor("Monday, March 9, 2026 · 09:30");
}

TEST_F(BookingFormTest, ThePickerSearchesEveryClient) {
  // With the three from SetUp there are 150 clients: one page of 100, one of 50, and no reason to
  // ask for a third.
  for (int i = 0; i < 147; ++i) backend->addClient({{"name", "Farm " + std::to_string(i)}});
  open("/booking/bookings/new");
  // The second page is asked only once the first has answered.
  app.waitUntil([&] { return clientPages() == 2u; });
  app.settle();
  EXPECT_EQ(clientPages(), 2u);
  app.tester.tap(byFieldLabel("Client *"));
  app.waitFor("Select client");
  app.tester.enterText(byFieldLabel("Search by name, email, or phone…"), "099");
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("Kofi")));
  EXPECT_TRUE(app.tester.exists(byText("Chikondi 099")));
  EXPECT_FALSE(app.tester.exists(byText("Ama Farm")));
  app.tester.enterText(byFieldLabel("Search by name, email, or phone…"), "AMA");
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("ama@x.mw")));
  app.tester.enterText(byFieldLabel("Search by name, email, or phone…"), "zzz");
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("No clients match")));
}

TEST(BookingChoices, EveryClientPageIsOfferedAndFiltered) {
  std::vector<json> records;
  for (int i = 0; i < 150; ++i) records.push_back({{"id", i + 1}, {"name", "Farm " + std::to_string(i)}});
  records.push_back({{"name", "No id"}});
  records.push_back({{"id", 200}, {"name", "Ama"}, {"email", "AMA@X.MW"}, {"phone", "0888"}});
  // Of the 152 records the one without an id is dropped, and a blank search keeps the remaining
  // 151.
  const auto clients = choicesOf<ClientChoice>(records);
  EXPECT_EQ(clients.size(), 151u);
  EXPECT_EQ(filterClientChoices(clients, "  ").size(), 151u);
  // Case is ignored, and the detail line prefers the email when a record also has a phone.
  EXPECT_EQ(filterClientChoices(clients, "ama@x")[0]->detail(), "AMA@X.MW");
  EXPECT_EQ(filterClientChoices(clients, "0888").size(), 1u);
  // Farm 14 and Farm 140 to Farm 149 make 11.
  EXPECT_EQ(filterClientChoices(clients, "farm 14").size(), 11u);
}

TEST_F(BookingFormTest, FailedLoadsAreShownAndNeverSavedOver) {
  backend->addBooking({{"id", 9}, {"title", "Eggs"}, {"client_id", 12}});
  app.server.onJson("GET", "/api/v1/farmers/bookings/9", {{"detail", "down"}}, 500);
  // open() isn't used here, as it waits for a form field and the client list, while this page
  // should show its retry text instead.
  app.go("/booking/clients");
  app.settle();
  engine::detach(app.router().pushAny("/booking/bookings/9/edit"));
  app.waitFor("Try Again");
  EXPECT_FALSE(app.tester.exists(byText("Save changes")));
  EXPECT_EQ(app.requestsTo("PUT", "/farmers/bookings/9"), 0u);

  open("/booking/bookings/new");
  EXPECT_FALSE(app.tester.exists(byText("Could not load farms")));
  EXPECT_TRUE(app.tester.exists(byFieldLabel("Farm (optional)")));
  app.server.onJson("GET", "/api/v1/farmers/clients", {{"detail", "down"}}, 500);
  app.server.onJson("GET", "/api/v1/farmers/farms", {{"detail", "down"}}, 500);
  // Failed lists don't block the form: open() still finds the title field, and each list reports
  // its own failure.
  open("/booking/bookings/new");
  EXPECT_TRUE(app.tester.exists(byText("Could not load clients")));
  EXPECT_TRUE(app.tester.exists(byText("Could not load farms")));
}

}  // namespace
}  // namespace hub::booking
