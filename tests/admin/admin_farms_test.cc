// The farms list against the console's fake back end: the pager, the status
// tile and chip, the detail sheet's rows and actions by status, the filters
// and search as sent, and one request per press.

#include <gtest/gtest.h>

#include <atomic>

#include "features/admin/presentation/widgets/console_status_controls.h"
#include "tests/admin/market_backend.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::consoleFarm;
using hub::admin::testing::MarketBackend;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Ties the console app to a fake market back end and offers the steps the farm tests share. A test
// fills backend.farms, calls open, which returns after the first list request has settled, and
// then works on the rows or on the sheet that tapping a farm's name opens. lists() keeps the
// requests in order, so lists()[0] is the load made by open and later indexes depend on each
// earlier step having sent exactly what was expected.
struct FarmsScreen {
  explicit FarmsScreen(const std::string& role = "admin") : app(role), backend(app) {}
  void open() {
    app.go("/admin/farms");
    app.waitForRequests("GET", "/admin/farms");
    app.settle();
  }
  std::vector<RecordedRequest> lists() { return app.sent("GET", "/admin/farms"); }
  void openSheet(const std::string& name) {
    app.tester.tap(byText(name));
    app.settle();
  }
  // Reads the colour from the drawn text's own style; it is empty if that style sets none.
  std::optional<Color> colourOf(const std::string& text) {
    return app.tester.primitive(byText(text)).props<TextProps>().style.color;
  }

  // Declared before backend, whose constructor takes it.
  AdminApp app;
  MarketBackend backend;
};

TEST(AdminFarms, TheTotalDecidesThePager) {
  struct Case {
    int farms;
    const char* pager;
  };
  // With 20 farms to a page, 20 fit on one and the pager is left out; the twenty-first brings a
  // second page.
  for (const Case& c : {Case{20, nullptr}, Case{21, "Page 1 / 2"}}) {
    SCOPED_TRACE(c.farms);
    FarmsScreen screen;
    screen.backend.farms = MarketBackend::numbered(c.farms, [](auto id) { return consoleFarm(id, "active"); });
    screen.open();
    EXPECT_EQ(screen.lists()[0].queryParam("page"), "1");
    EXPECT_EQ(screen.lists()[0].queryParam("page_size"), "20");
    if (!c.pager) {
      EXPECT_FALSE(screen.app.tester.exists(byTextContaining("Page 1")));
      continue;
    }
    screen.app.tester.expectText(c.pager);
    EXPECT_FALSE(screen.app.tester.isEnabled(byTooltip("Previous page")));
    EXPECT_TRUE(screen.app.tester.isEnabled(byTooltip("Next page")));
    screen.app.tester.tap(byTooltip("Next page"));
    screen.app.waitFor("Page 2 / 2");
    // Farm 21 is the single row of page 2, so the rows changed along with the page number.
    screen.app.tester.expectText("Farm 21");
  }
}

TEST(AdminFarms, TheStatusColoursTheRowButTheActionsCompareItExactly) {
  FarmsScreen screen;
  json noStatus = consoleFarm(3, "");
  // Removes the key altogether, so that this farm has no status at all rather than a blank one.
  noStatus.erase("status");
  screen.backend.farms = {consoleFarm(1, "Pending", "Capital"), consoleFarm(2, "pending", "Waiting"), noStatus};
  screen.open();
  // "Pending" is drawn amber, yet offers no approval.
  EXPECT_EQ(screen.app.tester.count(byText("Pending")), 2);
  // Both spellings are labelled "Pending", but the approval compares the status exactly, so just
  // the lower-case farm gets it. The other two rows offer "View Details" instead.
  EXPECT_EQ(screen.app.tester.count(byText("Approve")), 1);
  EXPECT_EQ(screen.app.tester.count(byTooltip("View Details")), 2);
  // The first match is the farm called Capital, so the colour ignores the case of the status.
  EXPECT_EQ(screen.app.tester.primitive(byText("Pending").first()).props<TextProps>().style.color, kStatusAmber);
  EXPECT_EQ(screen.colourOf("Unknown"), kStatusGrey);

  screen.openSheet("Capital");
  screen.app.tester.expectText("Admin Actions");
  EXPECT_TRUE(screen.app.tester.exists(byText("View Full Details")));
  EXPECT_FALSE(screen.app.tester.exists(byText("Approve Farm")));
  EXPECT_FALSE(screen.app.tester.exists(byText("Reject")));
  screen.app.tester.back();
  screen.app.settle();

  screen.openSheet("Farm 3");
  EXPECT_TRUE(screen.app.tester.exists(byText("View Full Details")));
  // A farm without a status is not treated as an active one, so it cannot be deactivated.
  EXPECT_FALSE(screen.app.tester.exists(byText("Deactivate")));
  screen.app.tester.back();
  screen.app.settle();

  screen.openSheet("Waiting");
  EXPECT_TRUE(screen.app.tester.exists(byText("Approve Farm")));
  EXPECT_TRUE(screen.app.tester.exists(byText("Reject")));
}

TEST(AdminFarms, TheSheetShowsOnlyTheRowsItHasValuesFor) {
  struct Case {
    const char* name;
    json extra;
    std::vector<std::string> shown, hidden;
  };
  // An empty logo counts as none, and a latitude without a longitude gives no coordinates. An ISO
  // date is written out, 2024-03-09 as "Mar 9, 2024", while one in another form is shown just as
  // it was sent.
  const Case cases[] = {
      {"empty logo, latitude alone",
       {{"logo_url", ""}, {"latitude", -13.9}},
       {"Farmer ID", "Location"},
       {"Logo", "Coordinates", "Total Area", "Established"}},
      {"everything",
       {{"logo_url", "/logo.png"},
        {"latitude", -13.9},
        {"longitude", 33.7},
        {"total_area", 12.0},
        {"established_date", "2024-03-09"},
        {"description", "Layers"}},
       {"Set (shown on invoices)", "-13.9, 33.7", "12.0", "Mar 9, 2024", "Jan 5, 2025", "Description", "Layers"},
       {}},
      {"a date not in ISO form", {{"established_date", "05/01/2025"}}, {"05/01/2025"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FarmsScreen screen;
    json farm = consoleFarm(1, "active", "Sunrise");
    // Lays the case's values over the base farm. "Jan 5, 2025" in the second case is in none of
    // them, so it comes from that base.
    farm.update(c.extra);
    screen.backend.farms = {farm};
    screen.open();
    screen.openSheet("Sunrise");
    for (const auto& text : c.shown) EXPECT_TRUE(screen.app.tester.exists(byText(text))) << text;
    for (const auto& text : c.hidden) EXPECT_FALSE(screen.app.tester.exists(byText(text))) << text;
  }
}

TEST(AdminFarms, RejectingAsksAReasonAndSendsIt) {
  FarmsScreen screen;
  screen.backend.farms = {consoleFarm(7, "pending", "Waiting")};
  screen.open();
  screen.openSheet("Waiting");
  screen.app.tester.tap(byText("Reject"));
  screen.app.settle();
  screen.app.tester.expectText("Reject farm");
  screen.app.tester.tap(byText("Cancel"));
  screen.app.settle();
  EXPECT_EQ(screen.app.requestsTo("POST", "/admin/farms/7/reject"), 0u);
  // Still the first load alone: cancelling neither rejects the farm nor reloads the list.
  EXPECT_EQ(screen.lists().size(), 1u);

  screen.openSheet("Waiting");
  screen.app.tester.tap(byText("Reject"));
  screen.app.settle();
  screen.app.tester.enterText(byFieldLabel("Reason for rejection"), "   ");
  // Limited to the dialog, because "Reject" can also be the label of a button beneath it.
  screen.app.tester.tap(descendant(byKind(PrimitiveKind::Dialog), byText("Reject")));
  screen.app.settle();
  screen.app.tester.expectText("Reason is required");
  screen.app.tester.enterText(byFieldLabel("Reason for rejection"), "Missing licence");
  screen.app.tester.tap(descendant(byKind(PrimitiveKind::Dialog), byText("Reject")));
  screen.app.waitFor("Farm rejected");
  const auto sent = screen.app.sent("POST", "/admin/farms/7/reject");
  // "Reject" was pressed twice in the dialog, but the press with the blank reason sent nothing.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json(), json({{"reason", "Missing licence"}}));
  // The second list request is the reload that follows the rejection; the new status is looked for
  // after it has settled.
  screen.app.waitForRequests("GET", "/admin/farms", 2);
  screen.app.settle();
  screen.app.tester.expectText("Rejected");
}

TEST(AdminFarms, StatusChangesSayTheNewStatusAndFailuresChangeNothing) {
  FarmsScreen screen;
  // The first farm is for the change that succeeds, the second for the one that is refused.
  screen.backend.farms = {consoleFarm(4, "active", "Sunrise"), consoleFarm(5, "inactive", "Dusk")};
  screen.open();
  screen.openSheet("Sunrise");
  screen.app.tester.tap(byText("Deactivate"));
  screen.app.waitFor("Farm status updated to INACTIVE");
  const auto sent = screen.app.sent("PUT", "/admin/farms/4");
  ASSERT_EQ(sent.size(), 1u);
  // The change sends the status alone, not the whole farm.
  EXPECT_EQ(sent[0].json(), json({{"status", "inactive"}}));
  screen.app.waitForRequests("GET", "/admin/farms", 2);

  // Returning nullopt leaves a request to the back end's normal answer, so just the PUT fails and
  // the list can still load.
  screen.backend.reply = [](const std::string& method, const RecordedRequest&) -> std::optional<Reply> {
    if (method == "PUT") return Reply::json({{"detail", "Farm is locked"}}, 409);
    return std::nullopt;
  };
  // Lets the reload from the first change finish before the next row is tapped.
  screen.app.settle();
  screen.openSheet("Dusk");
  screen.app.tester.tap(byText("Reactivate"));
  screen.app.waitForContaining("Error: ");
  screen.app.tester.expectText("Error: Farm is locked");
  screen.app.settle();
  // The 2 are the first load and the reload after the success; the refused change must not add a
  // third.
  EXPECT_EQ(screen.lists().size(), 2u);
}

TEST(AdminFarms, FiltersAndSearchAreSentAsChosen) {
  FarmsScreen screen;
  // 70 farms make 4 pages at 20 each, which leaves room to stand on page 3 later.
  screen.backend.farms = MarketBackend::numbered(70, [](auto id) { return consoleFarm(id, "active"); });
  screen.open();
  // The sheet's choice writes the filter; "Apply Filters" loads page 1.
  screen.app.tester.tap(byTooltip("Filters"));
  screen.app.settle();
  screen.app.tester.select(byKind(PrimitiveKind::Dropdown), "Pending");
  screen.app.tester.tap(byText("Clear"));
  screen.app.settle();
  // "Clear" puts the dropdown back on its first entry while the sheet stays open.
  EXPECT_EQ(screen.app.tester.primitive(byKind(PrimitiveKind::Dropdown)).props<DropdownProps>().selected, 0);
  screen.app.tester.select(byKind(PrimitiveKind::Dropdown), "Active");
  screen.app.tester.tap(byText("Apply Filters"));
  screen.app.waitForRequests("GET", "/admin/farms", 2);
  // This is the second list request of the test, so neither choosing "Pending" nor clearing it had
  // sent one.
  EXPECT_EQ(screen.lists()[1].queryParam("status"), "active");
  EXPECT_EQ(screen.lists()[1].queryParam("page"), "1");
  screen.app.settle();
  screen.app.tester.tap(byTooltip("Next page"));
  screen.app.waitFor("Page 2 / 4");
  screen.app.tester.tap(byTooltip("Next page"));
  screen.app.waitFor("Page 3 / 4");
  // Removing the chip keeps page 3, unfiltered.
  screen.app.tester.primitive(byKind(PrimitiveKind::Chip)).deleteTapped();
  // The fifth request: opening, applying the filter and two steps forward made the first four.
  screen.app.waitForRequests("GET", "/admin/farms", 5);
  EXPECT_EQ(screen.lists()[4].queryParam("page"), "3");
  EXPECT_FALSE(screen.lists()[4].queryParam("status"));

  // The search goes as typed, and an empty one leaves the query.
  screen.app.settle();
  screen.app.tester.enterText(byKind(PrimitiveKind::TextField), " Farm 1");
  screen.app.settle();
  // Typing sends nothing by itself; the search goes out when the field is submitted.
  EXPECT_EQ(screen.lists().size(), 5u);
  screen.app.tester.submit(byKind(PrimitiveKind::TextField));
  screen.app.waitForRequests("GET", "/admin/farms", 6);
  // The leading space is kept, so the search is not trimmed.
  EXPECT_EQ(screen.lists()[5].queryParam("search"), " Farm 1");
  // A new search goes back to page 1, although page 3 was open.
  EXPECT_EQ(screen.lists()[5].queryParam("page"), "1");
  screen.app.settle();
  screen.app.tester.enterText(byKind(PrimitiveKind::TextField), "");
  screen.app.tester.submit(byKind(PrimitiveKind::TextField));
  screen.app.waitForRequests("GET", "/admin/farms", 7);
  EXPECT_FALSE(screen.lists()[6].queryParam("search"));
}

TEST(AdminFarms, ASlowEarlierPageNeverReplacesALaterOne) {
  FarmsScreen screen;
  screen.backend.farms = MarketBackend::numbered(30, [](auto id) { return consoleFarm(id, "active"); });
  screen.open();
  // release is set by the test; answered is set by the held reply and tells the test that it has
  // been let go.
  std::atomic<bool> release{false}, answered{false};
  // Installed after the first load, which therefore is not held. A null predicate means that the
  // request is answered at once, so page 2 can overtake page 1.
  screen.backend.hold = [&](const std::string& method, const RecordedRequest& r) -> std::function<bool()> {
    if (method != "GET" || r.queryParam("page") != "1") return nullptr;
    // Assigns and returns in one step: answered turns true in the same poll that lets the reply
    // go.
    return [&] { return answered = release.load(); };
  };
  screen.app.tester.tap(byTooltip("Refresh"));  // page 1 again, held
  screen.app.waitForRequests("GET", "/admin/farms", 2);
  screen.app.tester.tap(byTooltip("Next page"));
  screen.app.waitForRequests("GET", "/admin/farms", 3);
  screen.app.waitFor("Farm 21");
  release = true;
  screen.app.waitUntil([&] { return answered.load(); });
  // The flag turns true before the page has received the reply, so settling has to follow, or the
  // checks below could pass too early.
  screen.app.settle();
  screen.app.settle();
  screen.app.tester.expectText("Page 2 / 2");
  screen.app.tester.expectText("Farm 21");
  // "Farm 1" is on page 1 alone; seeing it would mean that the late answer had replaced page 2.
  screen.app.tester.expectNoText("Farm 1");
}

TEST(AdminFarms, ApprovingSendsOnceAndReloads) {
  FarmsScreen screen;
  screen.backend.farms = {consoleFarm(9, "pending", "Waiting")};
  screen.open();
  // The sheet's approval and the row's share one busy state.
  std::atomic<bool> release{false};
  // Holds the approval but not the list, which keeps the busy state on screen for the checks.
  screen.backend.hold = [&](const std::string& method, const RecordedRequest&) -> std::function<bool()> {
    if (method != "POST") return nullptr;
    return [&] { return release.load(); };
  };
  screen.openSheet("Waiting");
  screen.app.tester.tap(byText("Approve Farm"));
  screen.app.waitForRequests("POST", "/admin/farms/9/approve");
  screen.app.settle();
  EXPECT_FALSE(screen.app.tester.exists(byText("Admin Actions")));
  // The sheet has closed while its request is still running, and the row's own button shows the
  // work.
  EXPECT_TRUE(screen.app.tester.isBusy(byText("Approve")));
  // A tap on the busy button; the count below has to stay at 1 in spite of it.
  screen.app.tester.tap(byText("Approve"));
  release = true;
  screen.app.waitFor("Farm approved successfully");
  EXPECT_EQ(screen.app.requestsTo("POST", "/admin/farms/9/approve"), 1u);
  screen.app.waitForRequests("GET", "/admin/farms", 2);
  screen.app.settle();
  screen.backend.hold = nullptr;
  // Puts the farm back to pending on the server, so that the row's button can be tried again, this
  // time without a hold.
  screen.backend.farms[0]["status"] = "pending";
  screen.app.tester.tap(byTooltip("Refresh"));
  screen.app.waitForRequests("GET", "/admin/farms", 3);
  screen.app.waitFor("Approve");
  screen.app.tester.tapTwice(byText("Approve"));
  // The total for the whole test: one approval from the sheet and one from the double tap on the
  // row.
  screen.app.waitUntil([&] { return screen.app.requestsTo("POST", "/admin/farms/9/approve") == 2; });
  screen.app.waitForRequests("GET", "/admin/farms", 4);
  // Checked again after the reload, when a second send from the double tap would have been counted
  // as a third.
  EXPECT_EQ(screen.app.requestsTo("POST", "/admin/farms/9/approve"), 2u);
  screen.app.settle();
  EXPECT_FALSE(screen.app.tester.exists(byText("Approve")));
  screen.app.tester.expectText("Active");
}

// A moderator can open the list, so the page itself does not stop this role. The server is then
// made to see a farmer while the app keeps its old role and still offers the button, so the
// refusal comes back as the answer to the approval.
TEST(AdminFarms, RolesOutsideTheConsoleAreRefused) {
  FarmsScreen screen("moderator");
  screen.backend.farms = {consoleFarm(9, "pending", "Waiting")};
  screen.open();
  screen.app.tester.expectText("Waiting");
  screen.app.backendSees("farmer");
  screen.app.tester.tap(byText("Approve"));
  screen.app.waitForContaining("Error: ");
  screen.app.tester.expectText("Error: Not enough permissions");
}

}  // namespace
