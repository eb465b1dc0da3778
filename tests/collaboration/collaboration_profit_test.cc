// The Profit tab, payouts, the manual distribution and the calculation:
// the preview's fallbacks, the share rows, who records a payout, the
// percent checks and what each request carries.
#include <atomic>
#include <thread>

#include "features/collaboration/presentation/pages/collaboration_detail_page.h"
#include "features/collaboration/presentation/widgets/manual_distribution_dialog.h"
#include "tests/collaboration/collaboration_money_test_support.h"

namespace hub::collaboration {
namespace {

using engine::byFieldLabel;
using engine::bySemanticsLabel;
using engine::byText;
using engine::byTextContaining;
using nlohmann::json;
using testing::kViewer;

// Each test fills the fake back end's data for collaboration 7 first and opens the page
// afterwards, because the page shows what it read on opening. A test that changes the data later
// opens the page again before it checks the new figures.
struct ProfitTest : testing::CollaborationMoneyTest {
  void openProfit() {
    open();
    tab("Profit");
  }
  // Replaces the whole preview answer rather than merging into it, so a key left out of `p` is
  // absent from the answer. It touches only the back end: call it before openProfit(), or the tab
  // keeps the figures it has.
  void preview(json p) { backend->lists[7]["/profit/preview"] = std::move(p); }
  // Opens the manual distribution over the page, as the Members tab does.
  void openManual() {
    // Cleared first, because a second dialog in the same test is awaited through has_value(); a
    // result left from the first one would end that wait at once.
    manualResult.reset();
    auto& page = app.tester.find(engine::byType<CollaborationDetailPage>());
    // Reads the collaboration out of the page's loaded state, so open() must have run before this.
    const Collaboration collaboration = detail().state().value()->collaboration;
    // The dialog's task ends only when the dialog closes, so it is detached instead of awaited;
    // awaiting it here would keep the test from typing into the dialog. keepResult() stores the
    // outcome whenever it comes.
    engine::detach(keepResult(showManualDistributionDialog(page, detail(), collaboration), manualResult));
    app.settle();
  }
  // The task is taken by value so that it lives in this coroutine's frame after openManual() has
  // returned. `out` is a reference and must outlive the dialog, which the fixture's member does.
  static engine::Task<void> keepResult(engine::Task<std::optional<std::string>> task,
                                       std::optional<std::optional<std::string>>& out) {
    out = co_await task;
  }
  // Two levels tell three outcomes apart: the outer one is empty while the dialog has not ended,
  // the inner one is empty when it ended without a message, and both are filled after a save.
  std::optional<std::optional<std::string>> manualResult;
  const std::string payouts = "/collaborations/7/payouts";
  const std::string manual = "/collaborations/7/manual-distribution";
};

TEST_F(ProfitTest, WithoutAPreviewEveryFigureIsZero) {
  pool();
  // The amount comes as text and the date without a time; the tab still has to format them, as MWK
  // 40.00 and Jan 5, 2025.
  backend->lists[7]["/payouts"] = json::array({{{"member_name", "Ama"}, {"amount", "40"}, {"paid_at", "2025-01-05"}}});
  openProfit();
  EXPECT_EQ(app.tester.count(byText("MWK 0.00")), 4);
  EXPECT_TRUE(shows("Proportional"));
  EXPECT_TRUE(shows("No profit breakdown yet"));
  EXPECT_TRUE(shows("MWK 40.00"));  // the payouts are still listed
  EXPECT_TRUE(shows("Jan 5, 2025"));
  EXPECT_TRUE(app.tester.isEnabled(byText("Calculate")));
  EXPECT_TRUE(app.tester.isEnabled(byText("Record payout")));  // the owner's
}

// The figure is the given total if that reads as more than zero, else the sum of what the shares
// return. Within a share, the contribution value stands in for a missing return.
TEST_F(ProfitTest, ReturnToContributorsFallsBackByItsChain) {
  pool();
  // One return is a number and the other is text, and both count: 600 + "400" gives the MWK
  // 1,000.00 that several cases expect.
  const json shares = json::array({{{"return_to_contributor", 600}}, {{"return_to_contributor", "400"}}});
  // In the blank case the snake-case key is present, so the camel-case 99 is not used and the
  // shares' 1,000 is shown. In the last case 250 stands in for an absent return, "abc" counts as 0
  // although 70 lies beside it, and the empty share adds 0, which leaves 250.
  const struct {
    const char* name;
    json preview;
    const char* shown;
  } cases[] = {
      {"the total given", {{"total_contributions", 5000}, {"shares", shares}}, "MWK 5,000.00"},
      {"the camel-case total", {{"totalContributions", "800"}}, "MWK 800.00"},
      {"a zero total", {{"total_contributions", 0}, {"shares", shares}}, "MWK 1,000.00"},
      {"a zero text", {{"total_contributions", "0.00"}, {"shares", shares}}, "MWK 1,000.00"},
      {"a blank text", {{"total_contributions", "  "}, {"totalContributions", 99}, {"shares", shares}}, "MWK 1,000.00"},
      {"no total", {{"shares", shares}}, "MWK 1,000.00"},
      {"the contribution value stands in",
       {{"shares", json::array({{{"contribution_value", 250}},
                                {{"return_to_contributor", "abc"}, {"contribution_value", 70}},
                                json::object()})}},
       "MWK 250.00"},
  };
  for (const auto& c : cases) {
    preview(c.preview);
    openProfit();
    const auto row = engine::descendant(engine::byKind(engine::PrimitiveKind::Row), byText("Return to contributors"));
    EXPECT_TRUE(app.tester.exists(row)) << c.name;
    EXPECT_TRUE(shows(c.shown)) << c.name << ": " << ::testing::PrintToString(app.tester.visibleTexts());
  }
}

// The three shares cover a total worked out from its parts, a total given by the server, and a
// share with hardly any data. Only a real JSON true marks a share as fully paid; the text "true"
// and the number 1 both read as unpaid.
TEST_F(ProfitTest, ShareRowsReadTheirThreeLines) {
  pool();
  preview({{"distribution_mode", "equal"},
           {"net_profit", "750"},
           {"shares", json::array({{{"member_name", " ama"},
                                    {"contribution_percent", 33.33},
                                    {"return_to_contributor", 1000},
                                    {"profit_share", 250},
                                    {"is_fully_paid", "true"}},
                                   {{"contribution_percent", "33.335"},
                                    {"return_to_contributor", 10},
                                    {"profit_share", 5},
                                    {"total_return", 20},
                                    {"paid_total", 20},
                                    {"is_fully_paid", 1}},
                                   {{"member_name", "Bo"}, {"is_fully_paid", true}}})}});
  openProfit();
  EXPECT_TRUE(shows("Equal"));
  EXPECT_TRUE(shows("MWK 750.00"));
  // No total_return is given here, so the total is return plus profit: 1,000 + 250 = 1,250. The
  // missing paid_total reads as zero.
  EXPECT_TRUE(
      shows("33.33% • Return: MWK 1,000.00 • Profit: MWK 250.00 • Total: MWK 1,250.00\nPaid: MWK 0.00 • Unpaid"));
  EXPECT_TRUE(shows("MWK 1,250.00"));  // the total at the row's end
  EXPECT_TRUE(shows("A"));             // the trimmed name's first letter
  // A given total_return wins over the sum: 20 is shown, not 10 + 5 = 15. The percentage came as
  // the text "33.335" and is rounded to two places, 33.34.
  EXPECT_TRUE(shows("33.34% • Return: MWK 10.00 • Profit: MWK 5.00 • Total: MWK 20.00\nPaid: MWK 20.00 • Unpaid"));
  // The second share has no name, so its row is titled Member and has a question mark where the
  // others have their first letter.
  EXPECT_TRUE(shows("Member"));
  EXPECT_TRUE(shows("?"));
  EXPECT_TRUE(shows("0.00% • Return: MWK 0.00 • Profit: MWK 0.00 • Total: MWK 0.00\nPaid: MWK 0.00 • Fully paid"));
}

TEST_F(ProfitTest, OnlyTheOwnerRecordsAPayoutAndTheServersRefusalIsShown) {
  // User 2 owns this pool and the viewer is merely an accepted member, which is enough to
  // calculate but not to record a payout.
  backend->add(7, "Egg pool", 2,
               {{{"user_id", 3}, {"status", "Accepted"}}, {{"user_id", kViewer}, {"status", "accepted"}}});
  openProfit();
  EXPECT_FALSE(app.tester.isEnabled(byText("Record payout")));
  EXPECT_TRUE(app.tester.isEnabled(byText("Calculate")));

  // The owner: the picker offers "Accepted" too and starts at the viewer.
  backend->collaborations[7]["owner_id"] = kViewer;
  openProfit();
  app.tester.tap(byText("Record payout"));
  app.settle();
  EXPECT_TRUE(shows("Record Payout"));
  EXPECT_NO_THROW(app.tester.select(byFieldLabel("Member *"), "Member 3"));
  // The amount must be a plain number above zero: the grouping comma, the zero and the empty field
  // each leave a message on the field, and no request goes out.
  for (const char* refused : {"2,000", "0", ""}) {
    type("Amount (MWK) *", refused);
    press("Save");
    app.settle();
    EXPECT_TRUE(problemOf("Amount (MWK) *")) << refused;
  }
  EXPECT_EQ(app.requestsTo("POST", payouts), 0u);
  type("Amount (MWK) *", "2000");
  // The page still holds the owner it loaded, so Save passes the form's checks and sends the
  // request; the refusal can then come only from the server's 403.
  backend->collaborations[7]["owner_id"] = 2;  // the server no longer counts the viewer as owner
  press("Save");
  app.waitForRequests("POST", payouts);
  app.waitUntil([&] { return app.tester.exists(byTextContaining("Error: ")); });
  EXPECT_TRUE(dialogOpen());
  EXPECT_TRUE(app.tester.exists(byTextContaining("403")));
  EXPECT_EQ(app.sent("POST", payouts).back().body, R"({"user_id":3,"amount":2000,"notes":null})");

  backend->collaborations[7]["owner_id"] = kViewer;
  // Nothing is typed again: the dialog stayed open with its entries, so this second Save repeats
  // the payout, and the count becomes two, one refused and one recorded.
  press("Save");
  app.waitFor("Payout recorded");
  EXPECT_EQ(app.requestsTo("POST", payouts), 2u);
}

TEST_F(ProfitTest, WithoutAnAcceptedMemberThereIsNoOneToPay) {
  // Assigning the list leaves the owner as its one member, with a status that is not accepted.
  // Owning the pool does not by itself make someone payable.
  backend->add(7, "Egg pool", kViewer)["members"] = json::array({{{"user_id", kViewer}, {"status", "invited2"}}});
  openProfit();
  app.tester.tap(byText("Record payout"));
  app.waitFor("No accepted members to record payout for");
  EXPECT_FALSE(dialogOpen());
  // The manual distribution ends at once for the same reason: its result arrives, so the outer
  // optional is filled, but it carries no message.
  openManual();
  EXPECT_FALSE(dialogOpen());
  ASSERT_TRUE(manualResult);
  EXPECT_FALSE(*manualResult);
}

TEST_F(ProfitTest, ManualPercentagesMakeExactlyOneHundred) {
  // This gives three rows: the owner, Ama, and user 3, who has no name and is labelled Member. The
  // status is matched exactly here, unlike in the payout picker, which also offers "Accepted".
  backend->add(7, "Egg pool", kViewer,
               {{{"user_id", 2}, {"status", "accepted"}, {"full_name", "Ama"}},
                {{"user_id", 5}, {"status", "Accepted"}, {"full_name", "Capital"}},
                {{"user_id", 3}, {"status", "accepted"}}});
  open();
  openManual();
  ASSERT_TRUE(dialogOpen());
  EXPECT_TRUE(shows("Manual distribution (%)"));
  // "Accepted" in capitals gets no row (the Members tab behind lists everyone).
  EXPECT_FALSE(app.tester.exists(engine::descendant(engine::byKind(engine::PrimitiveKind::Dialog), byText("Capital"))));
  // The field after the member's name, which reads the same.
  const auto field = [](const char* member) { return bySemanticsLabel(member).last(); };
  // A blank counts as 0, so the first case adds up to 60. The last two would pass a check of the
  // sum alone, as 50 - 1 + 51 and 50 + 50 both make 100; the field's own check has to stop them.
  const struct {
    const char* owner;
    const char* ama;
    const char* other;
    const char* problem;  // the dialog's message, or the field's
  } refused[] = {{"30", "30", "", "Percentages add up to 60; they must add up to 100"},
                 {"101", "", "", "Enter a percentage from 0 to 100"},
                 {"50", "-1", "51", "Enter 0 or more"},
                 {"50", "abc", "50", testing::kEnterNumberText}};
  for (const auto& c : refused) {
    app.tester.enterText(field("Owner 1"), c.owner);
    app.tester.enterText(field("Ama"), c.ama);
    app.tester.enterText(field("Member"), c.other);
    press("Save");
    app.settle();
    EXPECT_TRUE(shows(c.problem)) << c.owner << " " << c.ama << " " << c.other;
  }
  EXPECT_EQ(app.requestsTo("PUT", manual), 0u);

  // The blank goes out as 0 rather than being left out. The second set, 33.33 + 33.33 + 33.34,
  // must count as exactly 100 although binary floating point cannot hold these decimals exactly.
  const struct {
    const char* owner;
    const char* ama;
    const char* other;
    const char* items;
  } sent[] = {{"50", "", "50", R"([{"user_id":1,"percent":50},{"user_id":2,"percent":0},{"user_id":3,"percent":50}])"},
              {"33.33", "33.33", "33.34",
               R"([{"user_id":1,"percent":33.33},{"user_id":2,"percent":33.33},{"user_id":3,"percent":33.34}])"}};
  for (std::size_t i = 0; i < std::size(sent); ++i) {
    // The first round uses the dialog the refused cases left open; a save closes it, so later
    // rounds open a new one.
    if (i > 0) {
      shown();
      openManual();
      EXPECT_EQ(app.tester.fieldText(field("Ama")), "");  // empty after a save
    }
    app.tester.enterText(field("Owner 1"), sent[i].owner);
    app.tester.enterText(field("Ama"), sent[i].ama);
    app.tester.enterText(field("Member"), sent[i].other);
    press("Save");
    app.waitForRequests("PUT", manual, i + 1);
    app.waitUntil([&] { return manualResult.has_value(); });
    EXPECT_EQ(*manualResult, std::optional<std::string>("Manual distribution saved"));
    EXPECT_EQ(app.sent("PUT", manual).back().body, std::string(R"({"items":)") + sent[i].items + "}");
  }
}

TEST_F(ProfitTest, CalculatePostsNoBodyOnceAndShowsTheNewFigures) {
  pool()["distribution_mode"] = "equal";
  // With sales of 900 and expenses of 300 the net profit is 600. The equal mode gives each of
  // three members 33.33%, and the profit follows that rounded percentage: 600 × 0.3333 = 199.98,
  // not 200.
  backend->lists[7]["/sales"] = json::array({{{"id", 1}, {"total_revenue", 900}}});
  backend->lists[7]["/expenses"] = json::array({{{"amount", 300}}});
  openProfit();
  // Atomic because the gate may be asked from another thread while the test sets the flag here.
  // The gate holds a reference to it, so the answer has to be awaited before the test returns.
  std::atomic<bool> answered = false;
  backend->gates["/collaborations/7/profit/calculate"] = [&] { return answered.load(); };
  // The second of these taps comes before the button has had a chance to show that it is busy, so
  // it tries a different guard from the single tap further down.
  app.tester.tapTwice(byText("Calculate"));
  app.waitForRequests("POST", "/collaborations/7/profit/calculate");
  EXPECT_TRUE(app.tester.isBusy(byText("Calculate")));
  app.tester.tap(byText("Calculate"));  // still busy: nothing is sent
  // Waits about 100 ms with the answer still held back, so that a second request, had one been
  // sent, would have arrived before the count.
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    app.settle();
  }
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/profit/calculate"), 1u);
  answered = true;
  app.waitFor("Profit calculated");
  EXPECT_EQ(app.sent("POST", "/collaborations/7/profit/calculate").back().body, "");
  shown();
  EXPECT_TRUE(shows("MWK 600.00"));  // the net profit
  EXPECT_TRUE(shows("Equal"));
  EXPECT_EQ(app.tester.count(byTextContaining("33.33% • Return: MWK 0.00 • Profit: MWK 199.98")), 3);
}

TEST_F(ProfitTest, TheDevicesCopyOffersOnlyWhatNeedsNoIdsOrMembers) {
  pool();
  localRow("c-7", 7, "Egg pool", "synced");
  app.sql(
      "INSERT INTO collaboration_contributions (id, collaboration_server_id, contribution_type, value_amount, "
      "sync_status, created_at, updated_at, owner_user_id) VALUES ('k1', 7, 'eggs', 1500.5, 'synced', 1, 1, 1)");
  app.sql(
      "INSERT INTO collaboration_sales (id, collaboration_server_id, description, total_revenue, sync_status, "
      "created_at, updated_at, owner_user_id) VALUES ('s1', 7, 'Eggs', 80, 'synced', 1, 1, 1)");
  // The failing preview makes the page fall back on the device's copy. The rows inserted above
  // have no server id and the copy has no member list, so adding, editing and deleting open no
  // dialog.
  backend->failures["/collaborations/7/profit/preview"] = 500;
  open();
  tab("Contrib");
  EXPECT_TRUE(shows("Member • Eggs"));
  app.tester.tap(byText("Add"));
  app.settle();
  EXPECT_FALSE(dialogOpen());
  choose(0, "Edit");
  EXPECT_FALSE(dialogOpen());
  choose(0, "Delete");
  EXPECT_FALSE(dialogOpen());
  tab("Sales");
  choose(0, "Delete");
  EXPECT_FALSE(dialogOpen());
  tab("Profit");
  EXPECT_FALSE(app.tester.isEnabled(byText("Record payout")));
  // Calculate needs nothing but the collaboration's own id, so it stays usable on the device's
  // copy and succeeds once the back end answers again.
  backend->failures.clear();
  app.tester.tap(byText("Calculate"));
  app.waitForRequests("POST", "/collaborations/7/profit/calculate");
  app.waitFor("Profit calculated");
  EXPECT_EQ(app.requestsTo("DELETE", "/collaborations/7/sales/1"), 0u);
}

}  // namespace
}  // namespace hub::collaboration
