// Bills: the list with its quick payment, the detail and the editor against
// the fake back end.

#include <gtest/gtest.h>

#include "features/accounting/data/accounting_service.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;

class BillPagesTest : public AccountingPageTest {};

TEST_F(BillPagesTest, PaidHidesEveryActionAndANumberlessBillIsNamedByItsId) {
  struct Case {
    json status;
    bool actions;
  } cases[] = {{"paid", false}, {json(), true}, {"open", true}};
  for (const auto& c : cases) {
    json bill = {{"id", 7}, {"issue_date", "2025-03-04"}, {"total", 12.5}, {"lines", json::array()}};
    if (!c.status.is_null()) bill["status"] = c.status;
    books.bills = json::array({bill});
    open("/accounting/bills");
    app.waitFor("Bill #7");
    EXPECT_TRUE(app.tester.exists(byText("2025-03-04 · 12.5 MWK")));
    EXPECT_EQ(app.tester.exists(byText("Pay")), c.actions) << c.status;
    app.tester.tap(byText("Bill #7"));
    app.waitFor("Total due");
    EXPECT_TRUE(app.tester.exists(byText("Bill #7")));
    EXPECT_TRUE(app.tester.exists(byText("Mar 4, 2025")));
    EXPECT_FALSE(app.tester.exists(byText("Due date")));
    EXPECT_EQ(app.tester.exists(byText("Mark as paid")), c.actions) << c.status;
    EXPECT_EQ(app.tester.exists(byTooltip("Edit bill")), c.actions) << c.status;
    app.router().pop();
    settle();
    app.router().pop();
    settle();
  }
}

TEST_F(BillPagesTest, PayMakesOneRequestThenTheRowLosesPay) {
  books.bills = json::array({{{"id", 7}, {"issue_date", "2025-03-04"}, {"total", 5}, {"status", "open"}}});
  open("/accounting/bills");
  app.waitFor("Pay");
  app.tester.tap(byText("Pay"));
  app.tester.tap(byText("Pay"));
  settle();
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/bills/7/record-payment"), 1u);
  EXPECT_FALSE(app.tester.exists(byText("Pay")));
}

TEST_F(BillPagesTest, FailuresShowTheirTextOrARetry) {
  books.bills = json::array({{{"id", 7}, {"issue_date", "2025-03-04"}, {"total", 5}}});
  app.server.onJson("PUT", "/api/v1/accounting/bills/7/record-payment", {{"detail", "Ledger is locked"}}, 500);
  open("/accounting/bills");
  app.tester.tap(byText("Pay"));
  app.waitForContaining("Ledger is locked");
  EXPECT_TRUE(app.tester.exists(byText("Pay")));

  // The vendors and the bill both fail: the bill's failure is what counts.
  app.server.failNext(2, 500);
  open("/accounting/bills/7/edit");
  app.waitFor("Try Again");
  EXPECT_FALSE(app.tester.exists(byText("Save changes")));
  app.tester.tap(byText("Try Again"));
  app.waitFor("Save changes");
}

TEST_F(BillPagesTest, TheEditorTotalsExactlyAndChecksEveryLine) {
  open("/accounting/bills/new");
  app.waitFor("New vendor bill");
  EXPECT_FALSE(app.tester.exists(byTooltip("Remove line")));
  app.tester.tap(byText("Save bill"));
  app.waitForContaining("Each line needs a description");
  EXPECT_EQ(app.requestsTo("POST", "/accounting/bills"), 0u);

  app.tester.tap(byText("Add line"));
  app.tester.tap(byText("Add line"));
  settle();
  EXPECT_EQ(app.tester.count(byTooltip("Remove line")), 3);
  const char* amounts[] = {"12.5", "0.1", "0.2"};
  for (int i = 0; i < 3; ++i) {
    app.tester.enterText(byFieldLabel("Description").at(i), "Feed " + std::to_string(i));
    app.tester.enterText(byFieldLabel("Amount (MWK)").at(i), amounts[i]);
  }
  settle();
  EXPECT_TRUE(app.tester.exists(byText("Track what you owe suppliers. Total: 12.80 MWK")));

  app.tester.enterText(byFieldLabel("Amount (MWK)").at(1), "abc");
  app.tester.tap(byText("Save bill"));
  app.waitForContaining("Line 2: amount is not a number");
  EXPECT_EQ(app.requestsTo("POST", "/accounting/bills"), 0u);

  app.tester.enterText(byFieldLabel("Amount (MWK)").at(1), "0.1");
  app.tester.tap(byText("Save bill"));
  app.waitFor("Total due");
  const auto sent = app.server.requestsTo("POST", "/api/v1/accounting/bills").at(0).json();
  EXPECT_TRUE(sent.contains("due_date"));
  EXPECT_FALSE(sent.contains("notes"));
  EXPECT_FALSE(sent.contains("bill_number"));
  EXPECT_FALSE(sent["lines"][0].contains("account_id"));
  EXPECT_EQ(sent["lines"][0]["amount"], 12.5);
  EXPECT_TRUE(app.tester.exists(byText("12.8 MWK")));
  const auto today = platform::DateTime::now();
  EXPECT_EQ(sent["issue_date"], localDayText(today));
  EXPECT_EQ(sent["due_date"], localDayText(today.addDays(30)));
}

TEST_F(BillPagesTest, ClearingTheNotesOfAStoredBillSendsNull) {
  books.bills = json::array({{{"id", 9},
                              {"bill_number", "B-1"},
                              {"notes", "Call first"},
                              {"issue_date", "2025-03-04"},
                              {"total", 3},
                              {"lines", json::array({{{"description", "Grit"}, {"amount", 3}}})}}});
  open("/accounting/bills/9/edit");
  app.waitFor("Save changes");
  app.tester.enterText(byFieldLabel("Notes"), "  ");
  app.tester.tap(byText("Save changes"));
  app.waitFor("Total due");
  const auto sent = app.server.requestsTo("PUT", "/api/v1/accounting/bills/9").at(0).json();
  EXPECT_TRUE(sent.contains("notes"));
  EXPECT_TRUE(sent["notes"].is_null());
  EXPECT_EQ(sent["bill_number"], "B-1");
  // No due date stored: thirty days after the day the editor opened.
  EXPECT_EQ(sent["due_date"], localDayText(platform::DateTime::now().addDays(30)));
}

}  // namespace
}  // namespace hub::accounting::testing
