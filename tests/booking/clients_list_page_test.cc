/*
 * Exercises the clients list page: paging, pull to refresh, search and filter chips, the empty and
 * failed states, and answers that arrive out of order. Clients are seeded straight into the
 * backend, and act() pairs a user step with the list request it triggers. Most checks compare the
 * last recorded query with the number of rows in the list provider, so a wrong parameter and a
 * wrongly merged page both show up.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/testing/finder.h"
#include "features/booking/presentation/providers/client_list_provider.h"
#include "tests/booking/booking_backend.h"

namespace hub::booking {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// The search field is found by this label, so it has to match the page's text exactly, including
// the single ellipsis character.
constexpr const char* kSearch = "Search by name, phone, email…";

struct ClientsListTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);

  // Adds clients named after the backend's current size, so the numbers continue across calls and
  // count clients added in other ways. `extra` is merged in last, so a "name" in it would replace
  // the generated one.
  void addFarms(int count, json extra = json::object()) {
    for (int i = 0; i < count; ++i) {
      json client = {{"name", "Farm " + std::to_string(backend->crm->clients.size())}};
      client.update(extra);
      backend->addClient(std::move(client));
    }
  }
  void open() {
    act([&] { app.go("/booking/clients"); });
  }
  // Does `step`, then waits for the list request it makes to be answered.
  void act(const std::function<void()>& step) {
    const std::size_t before = app.requestsTo("GET", "/farmers/clients");
    step();
    // The count shows that the request went out and the flags show that it was answered; either
    // one alone could end the wait too early.
    app.waitUntil([&] {
      const auto& state = app.container().read(clientListProvider);
      return app.requestsTo("GET", "/farmers/clients") > before && !state.loading && !state.loadingMore;
    });
  }
  std::size_t shownRows() { return app.container().read(clientListProvider).rows().size(); }
  std::string lastQuery() { return app.sent("GET", "/farmers/clients").back().query; }
  // For chips whose tap reloads the list at once. A test that holds the answer back must tap
  // directly, as this waits for it.
  void tapChip(const std::string& label) {
    act([&] { app.tester.tap(byText(label)); });
  }
};

TEST_F(ClientsListTest, PagesOfTwentyLoadMoreUpToTheTotal) {
  // These three cover the contact line and the title: a blank phone is ignored, an e-mail stands
  // alone, both are joined by a dot, and a missing name reads "Unnamed".
  backend->addClient({{"name", "Ama"}, {"contact_phone", ""}});
  backend->addClient({{"name", "Kofi"}, {"contact_email", "kofi@farm.mw"}});
  backend->addClient({{"contact_phone", "0999"}, {"contact_email", "x@y.mw"}});
  // 3 + 37 makes 40 clients, exactly two full pages. Numbering starts at 3, so the last one is
  // "Farm 39".
  addFarms(37);
  open();
  EXPECT_EQ(lastQuery(), "page=1&page_size=20");
  EXPECT_EQ(shownRows(), 20u);
  EXPECT_TRUE(app.tester.exists(byText("kofi@farm.mw")));
  EXPECT_TRUE(app.tester.exists(byText("0999 · x@y.mw")));
  EXPECT_TRUE(app.tester.exists(byText("Unnamed")));
  EXPECT_TRUE(app.tester.exists(byText("View in Sales CRM")));
  app.tester.scrollUntilVisible(byText("Load more"), engine::byKind(engine::PrimitiveKind::List).first());
  act([&] { app.tester.tap(byText("Load more")); });
  EXPECT_EQ(lastQuery(), "page=2&page_size=20");
  EXPECT_EQ(shownRows(), 40u);
  app.tester.scrollUntilVisible(byText("Farm 39"), engine::byKind(engine::PrimitiveKind::List).first());
  // The second page is full, so a check for a short page would still offer more; reaching the
  // total of 40 is what ends the list.
  EXPECT_FALSE(app.tester.exists(byText("Load more")));

  // A filter after "Load more" starts again at the first page.
  backend->crm->clients[5]["follow_up_due"] = true;
  tapChip("Follow-ups due");
  EXPECT_EQ(lastQuery(), "page=1&page_size=20&follow_ups_due=true");
  EXPECT_EQ(shownRows(), 1u);
}

// Pulling the list down asks again for every page shown, keeping them; the
// empty list can be pulled too.
TEST_F(ClientsListTest, PullingDownReloadsThePagesShown) {
  open();
  ASSERT_TRUE(app.tester.exists(byText("No clients yet")));
  // Added behind the page's back; they can appear only through the pull.
  addFarms(45);
  act([&] { app.tester.pullToRefresh(byText("No clients yet")); });
  EXPECT_EQ(shownRows(), 20u);
  app.tester.scrollUntilVisible(byText("Load more"), engine::byKind(engine::PrimitiveKind::List).first());
  act([&] { app.tester.tap(byText("Load more")); });
  ASSERT_EQ(shownRows(), 40u);

  // The oldest client is on page 1, so its new name shows up only if the refresh fetches that page
  // again and not just the last one.
  backend->crm->clients[0]["name"] = "Ama Renamed";
  // Also the index of the refresh's first request: if three were sent before, the refresh is
  // `sent[3]` and `sent[4]`.
  const std::size_t before = app.requestsTo("GET", "/farmers/clients");
  // The pull starts from a row near the top, and not from the renamed one, whose old name is still
  // on screen.
  app.tester.scrollUntilVisible(byText("Farm 1"), engine::byKind(engine::PrimitiveKind::List).first());
  act([&] { app.tester.pullToRefresh(byText("Farm 1")); });
  // act() can return once one request has been answered, so the second page needs a wait of its
  // own before the log is indexed.
  app.waitUntil([&] { return app.requestsTo("GET", "/farmers/clients") >= before + 2; });
  const auto& sent = app.sent("GET", "/farmers/clients");
  EXPECT_EQ(sent[before].query, "page=1&page_size=20");
  EXPECT_EQ(sent[before + 1].query, "page=2&page_size=20");
  // Both pages are kept: 20 would mean a fall back to the first page, and 45 a page never asked
  // for.
  EXPECT_EQ(shownRows(), 40u);
  EXPECT_TRUE(app.tester.exists(byText("Ama Renamed")));
}

TEST_F(ClientsListTest, AnAnswerWithoutATotalOffersNoMore) {
  json items = json::array();
  // A full page of 20 is the telling case: without a total, its size alone must not be taken as a
  // sign of more. Names start at 0, so the last is "Farm 19".
  for (int i = 0; i < 20; ++i) items.push_back({{"id", i + 1}, {"name", "Farm " + std::to_string(i)}});
  app.server.onJson("GET", "/api/v1/farmers/clients", {{"items", items}});
  open();
  app.tester.scrollUntilVisible(byText("Farm 19"), engine::byKind(engine::PrimitiveKind::List).first());
  EXPECT_FALSE(app.tester.exists(byText("Load more")));
}

TEST_F(ClientsListTest, FiltersSendOnlyWhatIsSet) {
  // Two clients were last contacted 40 days ago, beyond the 30 of the stale chip, and the third
  // has no such value. None is due for a follow-up, hence the 2 and 0 rows expected below.
  addFarms(2, {{"days_since_contact", 40}, {"tags", {{{"name", "eggs"}}}}});
  addFarms(1);
  open();
  struct Step {
    const char* name;
    std::function<void()> act;
    const char* query;
    std::size_t rows;
  };
  // The steps run on one page and inherit the filters left by the step before, so each filter is
  // switched off again before the next. Reordering them changes the expected queries.
  const std::vector<Step> steps = {
      {"blank search",
       [&] {
         // A blank search still reloads the list, which act() depends on, but sends no `search`
         // parameter.
         app.tester.enterText(byFieldLabel(kSearch), "   ");
         app.tester.submit(byFieldLabel(kSearch));
       },
       "page=1&page_size=20", 3},
      {"search",
       [&] {
         // Trimmed at both ends, while the inner space is kept and encoded as %20. The match
         // ignores case, so "farm 2" finds "Farm 2".
         app.tester.enterText(byFieldLabel(kSearch), " farm 2 ");
         app.tester.submit(byFieldLabel(kSearch));
       },
       "page=1&page_size=20&search=farm%202", 1},
      {"search cleared",
       [&] {
         app.tester.enterText(byFieldLabel(kSearch), "");
         app.tester.submit(byFieldLabel(kSearch));
       },
       "page=1&page_size=20", 3},
      {"stale on", [&] { app.tester.tap(byText("Stale 30d")); }, "page=1&page_size=20&stale_days=30", 2},
      {"stale off", [&] { app.tester.tap(byText("Stale 30d")); }, "page=1&page_size=20", 3},
      {"follow-ups on", [&] { app.tester.tap(byText("Follow-ups due")); }, "page=1&page_size=20&follow_ups_due=true",
       0},
      {"follow-ups off", [&] { app.tester.tap(byText("Follow-ups due")); }, "page=1&page_size=20", 3},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    act(step.act);
    EXPECT_EQ(lastQuery(), step.query);
    EXPECT_EQ(shownRows(), step.rows);
  }
}

TEST_F(ClientsListTest, AFilterLeavingNothingShowsTheEmptyStateUnderTheChips) {
  addFarms(2);
  open();
  tapChip("Follow-ups due");
  EXPECT_TRUE(app.tester.exists(byText("No clients yet")));
  EXPECT_TRUE(app.tester.exists(byText("Add clients to manage their bookings.")));
  // The chips must outlive an empty result, or the filter that emptied the list could not be
  // switched off.
  EXPECT_TRUE(app.tester.isSelected(byText("Follow-ups due")));
  EXPECT_TRUE(app.tester.exists(byText("Stale 30d")));
}

TEST_F(ClientsListTest, AFailureOffersARetryOfTheSameRequest) {
  addFarms(1);
  // Set before the page opens, so the first request made on opening is the one that fails; the
  // error text shows that it was the list's.
  app.server.failNext(1, 500);
  open();
  EXPECT_TRUE(app.tester.exists(byText("Failed to load clients")));
  act([&] { app.tester.tap(byText("Try Again")); });
  const auto sent = app.sent("GET", "/farmers/clients");
  ASSERT_EQ(sent.size(), 2u);
  // The retry repeats the failed query as it was, without moving on to another page.
  EXPECT_EQ(sent[0].query, sent[1].query);
  EXPECT_TRUE(app.tester.exists(byText("Farm 0")));
}

TEST_F(ClientsListTest, ASlowAnswerForAnEarlierTagIsDropped) {
  backend->crm->tags = {{{"id", 1}, {"name", "eggs"}}};
  addFarms(1, {{"tags", {{{"name", "eggs"}}}}});
  addFarms(2);
  open();
  // The tag chips have to be waited for separately, because act() watches nothing but the clients
  // request.
  app.waitFor("All tags");
  EXPECT_TRUE(app.tester.isSelected(byText("All tags")));
  std::atomic<bool> release = false;
  // Holds every answer to a request with a tag; the "All tags" request has none and overtakes it.
  backend->onListAnswer = [&](const RecordedRequest& r, Reply& reply) {
    if (r.queryParam("tag")) reply.heldUntil = [&] { return release.load(); };
  };
  // Tapped directly, since tapChip() would wait for the answer that is being held.
  app.tester.tap(byText("eggs"));
  app.waitForRequests("GET", "/farmers/clients", 2);
  app.tester.tap(byText("All tags"));
  app.waitForRequests("GET", "/farmers/clients", 3);
  app.tester.pumpUntil([&] { return !app.container().read(clientListProvider).loading; });
  // The tagged answer is let go after the newer one has been shown, so it arrives last and would
  // win if order of arrival decided.
  release = true;
  app.settle();
  // All three clients remain; taking the late answer would leave the single one tagged "eggs".
  EXPECT_EQ(shownRows(), 3u);
  EXPECT_TRUE(app.tester.isSelected(byText("All tags")));
}

}  // namespace
}  // namespace hub::booking
