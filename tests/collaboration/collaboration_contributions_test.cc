// The Contrib tab and its dialogs: exact totals, rows, the contributor
// picker, the bodies, the checks made where the entries are typed, and the
// answers of edits and deletions.
#include "tests/collaboration/collaboration_money_test_support.h"

namespace hub::collaboration {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::kViewer;

// contributions() replaces the stored answer, so a test can change it between two loads of an open
// page. It does not create collaboration 7, and without that the list route answers 404.
struct ContributionsTest : testing::CollaborationMoneyTest {
  void contributions(json items) { backend->lists[7]["/contributions"] = {{"items", std::move(items)}}; }
  void openContrib() {
    open();
    tab("Contrib");
  }
  const std::string path = "/collaborations/7/contributions";
};

// Amounts arrive as text, as numbers, missing or unreadable, and only the readable ones count:
// 1500 + 250.5 gives 1,750.50. A missing name falls back to "Member", and a missing type leaves
// nothing after the bullet.
TEST_F(ContributionsTest, TotalsAreExactAndRowsReadAsReceived) {
  pool();
  contributions({{{"id", 1},
                  {"member_name", "Ama"},
                  {"contribution_type", "eggs"},
                  {"value_amount", "1500"},
                  {"contributed_at", "2025-01-05T23:30:00Z"}},
                 {{"id", 2},
                  {"contribution_type", "feed"},
                  {"value_amount", 250.5},
                  {"contributed_at", "2025-01-06T00:30:00+02:00"}},
                 {{"id", 3}, {"member_name", "Bo"}, {"contributed_at", "2025-01-05T23:30:00"}},
                 {{"id", 4}, {"member_name", "Cy"}, {"value_amount", "abc"}, {"contributed_at", "not a date"}}});
  openContrib();
  EXPECT_TRUE(shows("MWK 1,750.50"));
  EXPECT_TRUE(shows("Member • Feed"));
  EXPECT_TRUE(shows("Bo • "));
  EXPECT_EQ(app.tester.count(byText("MWK 0.00")), 2);     // the missing and the "abc" value
  // 00:30 at +02:00 on Jan 6 is 22:30 UTC on Jan 5, so it joins the other two. The fourth record
  // has no readable date and is not counted.
  EXPECT_EQ(app.tester.count(byText("Jan 5, 2025")), 3);  // UTC days, and the zoneless one as written
  EXPECT_EQ(app.tester.count(rowMenus()), 4);
  EXPECT_TRUE(app.tester.exists(byTooltip("Actions for Member • Feed")));  // every row has its menu

  // These sums tell decimal arithmetic from binary. The double nearest 1.005 lies just below it,
  // and so does the one for 2.675, so rounding the raw doubles would give 1.00 and 2.67. The first
  // case adds up to 0.705 and has to round up to 0.71.
  const struct {
    json values;
    const char* total;
  } sums[] = {{{0.7, 0.005}, "MWK 0.71"}, {{1.005}, "MWK 1.01"}, {{2.675}, "MWK 2.68"}, {json::array(), "MWK 0.00"}};
  for (const auto& sum : sums) {
    json items = json::array();
    for (const auto& v : sum.values) items.push_back({{"id", 9}, {"value_amount", v}});
    contributions(items);
    // Reloads the page that is already open, so each sum replaces the one before without going
    // through the list again.
    engine::detach(detail().loadAll());
    loaded();
    EXPECT_TRUE(shows(sum.total)) << sum.values.dump();
  }
  // Relies on the empty array being the last case: the page still shows that load.
  EXPECT_TRUE(shows("No contributions yet"));
  EXPECT_TRUE(shows("Add"));
}

TEST_F(ContributionsTest, TheCurrencyLeadsEveryAmountOfTheThreeTabs) {
  // add() stores "MWK", so the currency has to be changed before the page is opened.
  pool()["currency"] = "ZMW";
  contributions({{{"id", 1}, {"value_amount", 10}}});
  backend->lists[7]["/sales"] = json::array({{{"id", 1}, {"total_revenue", 20}}});
  backend->lists[7]["/expenses"] = json::array({{{"amount", 5}}});
  backend->lists[7]["/payouts"] = json::array({{{"amount", 7}}});
  openContrib();
  // Twice because the amount stands once in the total and once in its only row.
  EXPECT_EQ(app.tester.count(byText("ZMW 10.00")), 2);
  tab("Sales");
  EXPECT_EQ(app.tester.count(byText("ZMW 20.00")), 2);
  EXPECT_EQ(app.tester.count(byText("ZMW 5.00")), 2);
  tab("Profit");
  EXPECT_TRUE(shows("ZMW 7.00"));
  EXPECT_EQ(app.tester.count(byText("ZMW 0.00")), 4);
  EXPECT_FALSE(app.tester.exists(engine::byTextContaining("MWK ")));
}

// The owner is 9, so a preselected viewer can't be mistaken for a preselected owner. In the first
// case the viewer is chosen although last in the list. In the second, "Accepted" does not match
// "accepted", and the choice falls to 9, the first accepted member.
TEST_F(ContributionsTest, TheAddDialogStartsAtTheViewerWhenAcceptedAndSendsEveryKey) {
  const struct {
    const char* name;
    const char* viewerStatus;
    std::int64_t contributor;
  } cases[] = {{"the viewer accepted", "accepted", kViewer}, {"the viewer \"Accepted\" in capitals", "Accepted", 9}};
  for (const auto& c : cases) {
    // Adding 7 again replaces the members left by the previous case.
    backend->add(7, "Egg pool", 9,
                 {{{"user_id", 5}, {"status", "Accepted"}, {"full_name", "Capital"}},
                  {{"user_id", 2}, {"status", "accepted"}, {"full_name", "Ama"}},
                  {{"user_id", kViewer}, {"status", c.viewerStatus}, {"full_name", "Me"}}});
    openContrib();
    app.tester.tap(byText("Add"));
    app.settle();
    ASSERT_TRUE(dialogOpen()) << c.name;
    EXPECT_TRUE(shows("Add Contribution"));
    EXPECT_TRUE(shows("Value (MWK) *"));
    type("Value (MWK) *", " 1500.50 ");
    // Requests pile up over the cases, so the wait counts from here rather than from zero.
    const auto before = app.requestsTo("POST", path);
    press("Add");
    app.waitForRequests("POST", path, before + 1);
    app.waitUntil([&] { return !dialogOpen(); });
    EXPECT_TRUE(shows("Contribution recorded"));
    const auto sent = app.sent("POST", path).back();
    // Keys in order, blanks as null, the value as the number typed.
    EXPECT_EQ(sent.body, "{\"contributor_user_id\":" + std::to_string(c.contributor) +
                             ",\"contribution_type\":\"eggs\",\"quantity\":null,\"unit\":null,\"value_amount\":1500.5,"
                             "\"notes\":null}")
        << c.name;
  }
  // "Accepted" in capitals is no contributor.
  shown();
  app.tester.tap(byText("Add"));
  app.settle();
  // select() throws when the option is not offered, which proves that the member with the
  // capitalised status is left out of the picker.
  EXPECT_THROW(app.tester.select(byFieldLabel("Who contributed"), "Capital"), std::exception);
  app.tester.select(byFieldLabel("Who contributed"), "Ama");
  app.tester.select(byFieldLabel("Type"), "Feed");
  type("Quantity", "12");
  type("Unit", " bags ");
  // Zero is a valid value, unlike an empty field. Notes of blanks only are sent as null, and the
  // unit loses the blanks around it.
  type("Value (MWK) *", "0");
  type("Notes", "  ");
  press("Add");
  // The third POST of the test, after one from each of the two cases above.
  app.waitForRequests("POST", path, 3);
  EXPECT_EQ(lastBody("POST", path), json::parse(R"({"contributor_user_id":2,"contribution_type":"feed","quantity":12,
                                                    "unit":"bags","value_amount":0,"notes":null})"));
}

// The value is required while the quantity may stay empty, hence no quantity message in the first
// six cases. "inf" and "0x10" are forms that common number parsers accept, and 1e400 is beyond the
// range of a double. The last two cases have a valid value, so the message must appear at the
// quantity.
TEST_F(ContributionsTest, EntriesThatAreNoNumberKeepTheDialogOpenAndSendNothing) {
  pool();
  openContrib();
  const struct {
    const char* value;
    const char* quantity;
    const char* field;
    const char* message;
  } cases[] = {{"1,500", "", "Value (MWK) *", testing::kEnterNumberText},
               {"-20", "", "Value (MWK) *", "Enter 0 or more"},
               {"inf", "", "Value (MWK) *", testing::kEnterNumberText},
               {"0x10", "", "Value (MWK) *", testing::kEnterNumberText},
               {"1e400", "", "Value (MWK) *", testing::kEnterNumberText},
               {"", "", "Value (MWK) *", testing::kEnterNumberText},
               {"10", "12a", "Quantity", testing::kEnterNumberText},
               {"10", "-1", "Quantity", "Enter 0 or more"}};
  app.tester.tap(byText("Add"));
  app.settle();
  for (const auto& c : cases) {
    type("Value (MWK) *", c.value);
    type("Quantity", c.quantity);
    press("Add");
    app.settle();
    EXPECT_TRUE(dialogOpen()) << c.value << " " << c.quantity;
    EXPECT_EQ(problemOf(c.field), std::optional<std::string>(c.message)) << c.value << " " << c.quantity;
    // A rejected entry must stay as typed for the user to correct, not be reformatted or cleared.
    EXPECT_EQ(app.tester.fieldText(byFieldLabel("Value (MWK) *")), c.value);  // as typed
  }
  EXPECT_EQ(app.requestsTo("POST", path), 0u);
  // Escape is Cancel.
  app.tester.key("Escape");
  app.settle();
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(app.requestsTo("POST", path), 0u);
}

TEST_F(ContributionsTest, AnEditStartsFromTheRecordAsReceivedAndA202WaitsForApproval) {
  pool();
  contributions({{{"id", 41},
                  {"member_name", "Ama"},
                  {"contribution_type", "chicks"},
                  {"quantity", 1500.0},
                  {"unit", "birds"},
                  {"value_amount", "1500"},
                  {"notes", "first batch"}}});
  // Makes the edit answer 202, so the message must speak of approval and not of a finished change.
  backend->needsApproval.insert(7);
  openContrib();
  choose(0, "Edit");
  EXPECT_TRUE(shows("Edit Contribution"));
  // The field shows the number as received, with its decimal, yet the body below carries 1500. The
  // value arrived as text and is likewise sent as a number.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Quantity")), "1500.0");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Value (MWK)")), "1500");
  EXPECT_FALSE(app.tester.exists(byFieldLabel("Who contributed")));
  // Taken before saving, so that the reload after the 202 can be told from the load that opened
  // the page.
  const auto loads = app.requestsTo("GET", path);
  press("Save");
  app.waitFor("Change pending approval from another member");
  EXPECT_EQ(
      app.sent("PATCH", path + "/41").back().body,
      R"({"contribution_type":"chicks","quantity":1500,"unit":"birds","value_amount":1500,"notes":"first batch"})");
  app.waitForRequests("GET", path, loads + 1);  // the page loaded again

  // Without this the deletion would wait for approval too, and the record would not disappear.
  backend->needsApproval.clear();
  loaded();
  choose(0, "Delete");
  EXPECT_TRUE(shows("Delete contribution?"));
  EXPECT_TRUE(shows("This cannot be undone."));
  press("Delete");
  app.waitFor("Contribution deleted");
  EXPECT_EQ(app.requestsTo("DELETE", path + "/41"), 1u);
  loaded();
  EXPECT_TRUE(shows("No contributions yet"));
}

TEST_F(ContributionsTest, AFailureKeepsTheDialogOpenWithItsEntries) {
  pool();
  // The key names the method because the list is read from the same path: a failure under the bare
  // path would break the GET as well, and the tab would not load.
  backend->failures["POST /collaborations/7/contributions"] = 500;
  openContrib();
  app.tester.tap(byText("Add"));
  app.settle();
  type("Value (MWK) *", "25");
  press("Add");
  app.waitForRequests("POST", path);
  app.waitUntil([&] { return app.tester.exists(engine::byTextContaining("Error: ")); });
  EXPECT_TRUE(dialogOpen());
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Value (MWK) *")), "25");
}

// The server records the contribution but its answer gets lost. That differs from a failure of 0
// in shapedReply, which drops the connection before the request is carried out, leaving nothing to
// look up.
TEST_F(ContributionsTest, ALostAnswerIsLookedUpInsteadOfSentAgain) {
  pool();
  // Takes the full route pattern with "/api/v1" and ":id", unlike the keys of holds, gates and
  // failures.
  app.server.loseAnswers("POST", "/api/v1/collaborations/:id/contributions");
  openContrib();
  const auto loads = app.requestsTo("GET", path);
  app.tester.tap(byText("Add"));
  app.settle();
  type("Value (MWK) *", "75.25");
  press("Add");
  app.waitUntil([&] { return !dialogOpen(); });
  EXPECT_TRUE(shows("Contribution recorded"));
  EXPECT_EQ(app.requestsTo("POST", path), 1u);  // found on the server: not sent again
  // Waiting for both GETs matters: after only the lookup, the page might not show the new record
  // yet.
  app.waitForRequests("GET", path, loads + 2);  // the lookup, then the reload
  shown();
  EXPECT_EQ(app.tester.count(byText("MWK 75.25")), 2);  // one record: the total and its row
}

}  // namespace
}  // namespace hub::collaboration
