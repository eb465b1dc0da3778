// The accounting home and the books' lists against the fake back end.

#include <gtest/gtest.h>

#include "features/accounting/data/books_records.h"
#include "features/accounting/presentation/pages/accounting_dashboard_page.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {
namespace {

using engine::byIcon;
using engine::byText;

class AccountingHomeTest : public AccountingPageTest {};

TEST_F(AccountingHomeTest, ShowsTheSummaryOfTheAnswer) {
  struct Case {
    json answer;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  } cases[] = {
      {json::object(), {}, {"Open receivables", "Open bills"}},
      {{{"ar_aging", {{"current", 100}, {"days_30", 250.4}}}}, {"Open receivables", "350 MWK"}, {"Open bills"}},
      {{{"ar_aging", {{"current", 0}}}, {"open_bills", 0}}, {}, {"Open receivables", "Open bills"}},
      {{{"income", 12345.6}, {"expenses", 0.1}, {"net_income", -1200}, {"open_bills", 3}},
       {"12,345.60 MWK", "0.10 MWK", "-1,200.00 MWK", "Open bills", "3"},
       {"Open receivables"}},
  };
  for (const auto& c : cases) {
    // Set before opening, as the page asks for the summary when it loads.
    app.server.onJson("GET", "/api/v1/accounting/dashboard", c.answer);
    open("/accounting");
    app.waitFor("Your books");
    // An empty answer must still show the three figures, each as zero, and not leave them out.
    if (c.answer.empty()) {
      EXPECT_EQ(app.tester.count(byText("0.00 MWK")), 3);
    }
    for (const auto& text : c.shown) EXPECT_TRUE(app.tester.exists(byText(text))) << text << " in " << c.answer;
    for (const auto& text : c.hidden) EXPECT_FALSE(app.tester.exists(byText(text))) << text << " in " << c.answer;
    EXPECT_TRUE(app.tester.exists(byText("Off-platform payments")));
    // Popping the page makes the next round load its own answer.
    app.router().pop();
    settle();
  }
}

TEST_F(AccountingHomeTest, AFailedLoadOffersARetry) {
  // Only the next request fails, so the retry gets the normal answer without any route being
  // changed back.
  app.server.failNext(1, 500);
  open("/accounting");
  app.waitFor("Could not load accounting");
  // The tiles are held back too while the load has failed, not just the figures.
  EXPECT_FALSE(app.tester.exists(byText("Day to day")));
  app.tester.tap(byText("Try Again"));
  app.waitFor("Your books");
  EXPECT_EQ(app.requestsTo("GET", "/accounting/dashboard"), 2u);
}

TEST_F(AccountingHomeTest, EveryTileOpensItsPage) {
  open("/accounting");
  app.waitFor("Your books");
  size_t tiles = 0;
  // Walks the same list the page takes its tiles from, so a tile added there is tapped here as
  // well.
  for (const auto& section : accountingTileSections()) {
    EXPECT_TRUE(app.tester.exists(byText(section.title)));
    for (const auto& tile : section.tiles) {
      ++tiles;
      // A tile's title can also appear elsewhere on the page, so the first match is taken.
      app.tester.tap(byText(tile.title).first());
      settle();
      EXPECT_EQ(app.router().location(), tile.route) << tile.title;
      app.router().pop();
      settle();
      // Ends the test if the way back failed, since the later taps would land on the wrong page.
      ASSERT_EQ(app.router().location(), "/accounting");
    }
  }
  // Guards against a list that has lost tiles, which the loop alone would pass. Adding or removing
  // a tile means changing this number.
  EXPECT_EQ(tiles, 25u);
  // The summary was not fetched again on coming back.
  EXPECT_EQ(app.requestsTo("GET", "/accounting/dashboard"), 1u);
}

// A missing name reads as "Customer", and the "due" part appears only for a balance above zero, so
// 0 and -5 both drop it. A missing date leaves its separator behind. Amounts are shown as sent,
// without grouping.
TEST(InvoiceSummary, SubtitleJoinsWhatIsSent) {
  struct Case {
    json invoice;
    std::string subtitle;
  } cases[] = {
      {{{"total", 1500}, {"balance_due", 0}, {"issue_date", "2026-01-05"}}, "Customer · 1500 MWK · 2026-01-05"},
      {{{"total", 1500}, {"balance_due", 500}, {"issue_date", "2026-01-05"}},
       "Customer · 1500 MWK · due 500 · 2026-01-05"},
      {{{"contact_name", "Chikondi"}, {"total", 99.5}}, "Chikondi · 99.5 MWK · "},
      {{{"total", 10}, {"balance_due", -5}, {"issue_date", "2026-02-01"}}, "Customer · 10 MWK · 2026-02-01"},
  };
  for (const auto& c : cases) EXPECT_EQ(InvoiceSummary::fromJson(c.invoice).subtitle(), c.subtitle) << c.invoice;
}

TEST_F(AccountingPageTest, InvoicesShowTheirRowsAndBadges) {
  // The second invoice lacks a number, a date and a balance, to show what its row falls back to.
  books.invoices = json::array({
      {{"id", 7},
       {"invoice_number", "INV-7"},
       {"total", 1500},
       {"balance_due", 500},
       {"issue_date", "2026-01-05"},
       {"status", "sent"},
       {"fulfillment", {{"state", "awaiting_pickup"}}}},
      {{"id", 8}, {"total", 20}, {"status", "paid"}, {"fulfillment", {{"state", "delivered"}}}},
  });
  open("/accounting/invoices");
  app.waitFor("INV-7");
  EXPECT_TRUE(app.tester.exists(byText("Customer · 1500 MWK · due 500 · 2026-01-05")));
  EXPECT_TRUE(app.tester.exists(byText("Invoice")));
  EXPECT_TRUE(app.tester.exists(byText("Customer · 20 MWK · ")));
  // Just one badge for two invoices with a fulfillment: "awaiting_pickup" has it and "delivered"
  // does not.
  EXPECT_EQ(app.tester.count(byText("Pending pickup")), 1);
  app.tester.tap(byText("INV-7"));
  settle();
  // The route is built from the id, 7, and not from the invoice number.
  EXPECT_EQ(app.router().location(), "/accounting/invoices/7");
}

TEST_F(AccountingPageTest, ListsShowTheirEmptyStates) {
  struct Case {
    const char* route;
    const char* title;
    const char* message;
  } cases[] = {
      {"/accounting/chart", "No accounts yet", "Chart of accounts will appear after setup"},
      {"/accounting/journal", "No journal entries", "Post your first entry to build the ledger"},
      {"/accounting/invoices", "No invoices yet", "Create an invoice or generate one from an order"},
      {"/accounting/tax-codes", "No tax codes", "Add VAT or other rates used on invoices"},
  };
  // The fake books start with accounts, so the chart would not be empty without this.
  books.accounts = json::array();
  for (const auto& c : cases) {
    open(c.route);
    app.waitFor(c.title);
    EXPECT_TRUE(app.tester.exists(byText(c.message))) << c.route;
    app.router().pop();
    settle();
  }
}

// Uses the accounts the books start with. The missing chevron is what shows that a row leads
// nowhere.
TEST_F(AccountingPageTest, AccountsAreNotTappable) {
  open("/accounting/chart");
  app.waitFor("1000 — Cash");
  EXPECT_TRUE(app.tester.exists(byText("revenue")));
  EXPECT_FALSE(app.tester.exists(byIcon("chevron_right")));
}

// An entry without a number is titled "Entry", and one without a memo keeps the separator after
// its date.
TEST_F(AccountingPageTest, JournalRowsCarryTheirStatus) {
  books.entries = json::array({
      {{"entry_number", "JE-0001"}, {"entry_date", "2026-01-05"}, {"memo", "Feed"}, {"status", "posted"}},
      {{"entry_date", "2026-01-06"}, {"status", "draft"}},
  });
  open("/accounting/journal");
  app.waitFor("JE-0001");
  EXPECT_TRUE(app.tester.exists(byText("2026-01-05 · Feed")));
  EXPECT_TRUE(app.tester.exists(byText("Entry")));
  EXPECT_TRUE(app.tester.exists(byText("2026-01-06 · ")));
  EXPECT_TRUE(app.tester.exists(byText("posted")));
  EXPECT_TRUE(app.tester.exists(byText("draft")));
}

TEST_F(AccountingPageTest, AFailedListOffersARetryAndARebuildFetchesNothing) {
  for (const char* route :
       {"/accounting/chart", "/accounting/journal", "/accounting/invoices", "/accounting/tax-codes"}) {
    // Starts the count afresh for each list, so that the totals below belong to one route.
    app.server.clearRequests();
    app.server.failNext(1, 500);
    open(route);
    app.waitFor("Try Again");
    app.tester.tap(byText("Try Again"));
    settle();
    EXPECT_FALSE(app.tester.exists(byText("Try Again"))) << route;
    // The failed request and the retry.
    EXPECT_EQ(app.server.requests().size(), 2u) << route;
    // The new size makes the page build again. The count must stay at two, which it would not if
    // the list were fetched while building.
    app.tester.setWindowSize({800, 600});  // rebuilds the page
    settle();
    EXPECT_EQ(app.server.requests().size(), 2u) << route;
    // Restores the size, so the next route starts from the same layout and its resize is a real
    // change.
    app.tester.setWindowSize({1280, 720});
    app.router().pop();
    settle();
  }
}

}  // namespace
}  // namespace hub::accounting::testing
