// The bank reconciliation page against the fake back end: sessions, the
// first journal entries, selections, the new-session dialog and the match.

#include <gtest/gtest.h>

#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;

// Runs the bank reconciliation page over books, the data of the fake back end, and a server whose
// routes a test can replace. Before each test the set-up stores 25 posted entries and one open
// session, number 7, so that both lists have something to load. Tests tap their way through
// selecting, matching and creating, then compare the requests the server recorded. Some replies
// are held back with a flag, which keeps a request open while further taps are tried; the reply
// arrives only after the test sets the flag.
class ReconciliationTest : public AccountingPageTest {
 protected:
  void SetUp() override {
    AccountingPageTest::SetUp();
    for (int i = 1; i <= 25; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "JE-%04d", i);
      books.entries.push_back({{"id", 500 + i},
                               {"entry_number", number},
                               {"entry_date", "2026-01-01"},
                               {"memo", "Sale"},
                               {"status", "posted"}});
    }
    books.reconciliations.push_back(
        {{"id", 7}, {"statement_end_date", "2026-01-31"}, {"status", "open"}, {"ending_balance", 1500.0}});
  }
  void openDialog() {
    app.tester.tap(byTooltip("New reconciliation"));
    app.waitFor("Statement end date");
  }
};

// The match uses the current selection of one session and one entry, and the counts of GET
// requests show whether a list was loaded again.
TEST_F(ReconciliationTest, SelectionsAreMatchedWithoutReloadingTheLists) {
  open("/accounting/reconciliation");
  app.waitFor("Rec #7 · 2026-01-31");
  // Waiting for the tenth entry makes sure the list is there before the eleventh is found missing.
  app.waitFor("JE-0010");
  EXPECT_FALSE(app.tester.exists(byText("JE-0011")));  // the first ten only
  EXPECT_FALSE(app.tester.isEnabled(byText("Match selected")));
  app.tester.tap(byText("Rec #7 · 2026-01-31"));
  app.settle();
  app.tester.tap(byText("JE-0003"));
  app.settle();
  // One mark is on the session and one on the entry.
  EXPECT_EQ(app.tester.count(byText("Selected")), 2);
  app.tester.tap(byText("Match selected"));
  app.waitFor("Matched");
  // JE-0003 was stored with id 503, so the request carries the entry's id and not the digits of
  // its number.
  EXPECT_EQ(books.matches, json::parse(R"([{"reconciliation_id":7,"journal_entry_id":503}])"));
  // The selection outlasts the match, which is why the second tap below needs no new one.
  EXPECT_EQ(app.tester.count(byText("Selected")), 2);
  EXPECT_EQ(app.requestsTo("GET", "/accounting/reconciliations"), 1u);
  EXPECT_EQ(app.requestsTo("GET", "/accounting/journal-entries"), 1u);

  // Replaced only after the first match has succeeded, so the next one fails.
  app.server.on("POST", "/api/v1/accounting/reconciliations/:id/match", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Entry already matched"}}, 500);
  });
  app.tester.tap(byText("Match selected"));
  app.waitFor("Entry already matched");
}

TEST_F(ReconciliationTest, TheDialogSendsTheEndingBalanceOrRefusesIt) {
  struct Case {
    const char* typed;
    const char* sent;  // none: refused in the dialog
  } cases[] = {{"", "0.0"}, {"1500", "1500.0"}, {"1,500", nullptr}};
  // An empty field is sent as 0.0 and 1500 as 1500.0, while 1,500 is refused because of its comma.
  open("/accounting/reconciliation");
  app.waitFor("Rec #7 · 2026-01-31");
  // Counts the accepted cases. The server's record grows over the whole loop, so each wait needs
  // the new total and not just one request.
  size_t created = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    openDialog();
    app.tester.enterText(byFieldLabel("Statement ending balance (MWK)"), c.typed);
    app.tester.tap(byText("Create"));
    app.settle();
    if (!c.sent) {
      EXPECT_TRUE(app.tester.exists(byText("New reconciliation")));
      EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Statement ending balance (MWK)")),
                "Enter a number, or leave empty for 0");
      app.tester.tap(byText("Cancel"));
      app.settle();
      continue;
    }
    ++created;
    app.waitForRequests("POST", "/accounting/reconciliations", created);
    settle();
    const auto sent = app.sent("POST", "/accounting/reconciliations");
    ASSERT_EQ(sent.size(), created);
    // The values travel in the query string, and the body stays empty.
    EXPECT_EQ(sent.back().queryParam("ending_balance"), c.sent);
    EXPECT_EQ(sent.back().queryParam("account_id"), "1");
    EXPECT_TRUE(sent.back().body.empty());
    // The id and the date are taken from what the back end stored, so this waits for the new
    // session to appear in the list.
    app.waitFor("Rec #" + books.reconciliations.back()["id"].dump() + " · " +
                books.reconciliations.back()["statement_end_date"].get<std::string>());
  }
  // Three dialogs were opened but only two requests sent: the refused balance never left the
  // dialog.
  EXPECT_EQ(app.requestsTo("POST", "/accounting/reconciliations"), 2u);
}

// Two clicks on "Create" in one frame, a third and Escape while it is sent:
// one reconciliation, and the dialog waits for it.
TEST_F(ReconciliationTest, CreateRunsOnceAndHoldsTheDialog) {
  // The handler and the condition below both read this flag by reference, so the reply stays open
  // until the test changes it.
  bool released = false;
  app.server.on("POST", "/api/v1/accounting/reconciliations", [&](const RecordedRequest&) {
    return Reply::json({{"id", 8}, {"statement_end_date", "2026-01-31"}, {"status", "open"}}).until([&] {
      return released;
    });
  });
  open("/accounting/reconciliation");
  app.waitFor("Rec #7 · 2026-01-31");
  openDialog();
  app.tester.enterText(byFieldLabel("Statement ending balance (MWK)"), "10");
  app.tester.tapTwice(byText("Create"));
  // The third tap and Escape have to fall within the request, so the test first waits until the
  // server has it.
  app.waitForRequests("POST", "/accounting/reconciliations");
  app.tester.tapWhileBusy(byText("Create"));
  app.tester.key("Escape");
  EXPECT_TRUE(app.tester.exists(byText("New reconciliation")));
  released = true;
  app.waitUntil([&] { return !app.tester.exists(byText("Statement end date")); });
  EXPECT_EQ(app.requestsTo("POST", "/accounting/reconciliations"), 1u);
}

// The button is busy while the bank accounts load: a double click and a
// press meanwhile load them once and open one dialog.
TEST_F(ReconciliationTest, NewReconciliationLoadsTheAccountsOnce) {
  open("/accounting/reconciliation");
  app.waitFor("Rec #7 · 2026-01-31");
  bool released = false;
  // Set after the page has loaded, so that only the loading started by the button is held back.
  app.server.on("GET", "/api/v1/accounting/accounts",
                [&](const RecordedRequest&) { return Reply::json(books.accounts).until([&] { return released; }); });
  // Counted from here, so that accounts loaded while the page opened do not disturb the result.
  const auto before = app.requestsTo("GET", "/accounting/accounts");
  app.tester.tapTwice(byTooltip("New reconciliation"));
  app.waitForRequests("GET", "/accounting/accounts", before + 1);
  app.tester.tapWhileBusy(byTooltip("New reconciliation"));
  released = true;
  app.waitFor("Statement end date");
  EXPECT_EQ(app.tester.count(byText("Statement end date")), 1);
  EXPECT_EQ(app.requestsTo("GET", "/accounting/accounts"), before + 1);
}

TEST_F(ReconciliationTest, NoBankAccountOrAFailedLoadIsSaid) {
  // The only account is of type revenue, which leaves the dialog no bank account to offer.
  books.accounts = json::array({{{"id", 2}, {"code", "4000"}, {"name", "Egg sales"}, {"account_type", "revenue"}}});
  open("/accounting/reconciliation");
  app.waitFor("Rec #7 · 2026-01-31");
  app.tester.tap(byTooltip("New reconciliation"));
  app.waitFor("Add a bank account (type asset) to the chart of accounts first");
  app.server.on("GET", "/api/v1/accounting/accounts", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Accounts unavailable"}}, 500);
  });
  // The accounts are asked for again on this press, so the failure shows up although the earlier
  // load succeeded.
  app.tester.tap(byTooltip("New reconciliation"));
  app.waitFor("Accounts unavailable");
  EXPECT_FALSE(app.tester.exists(byText("Create")));
}

TEST_F(ReconciliationTest, FailedListsOfferARetry) {
  // Opening the page loads two lists, the sessions and the entries, and each uses up one failure.
  app.server.failNext(2, 500);
  open("/accounting/reconciliation");
  app.tester.pumpUntil([&] { return app.tester.count(byText("Try Again")) == 2; }, std::chrono::seconds(5));
  // Both buttons must be there before the second is tapped by its index.
  ASSERT_EQ(app.tester.count(byText("Try Again")), 2);
  // The later button goes first: if its retry removes it, index 0 still finds the other one.
  app.tester.tap(byText("Try Again").at(1));
  app.tester.tap(byText("Try Again").at(0));
  app.waitFor("Rec #7 · 2026-01-31");
  app.waitFor("JE-0001");
}

}  // namespace
}  // namespace hub::accounting::testing
