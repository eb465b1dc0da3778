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

// The tests fill the fixture's stored books or create a bill in the editor, then press the buttons
// of the list, the detail and the editor and check both what is shown and what was sent. Paying
// and saving are checked by counting requests, because a second press must not send another. State
// carries over within a test: loops pop their pages before the next case, and the request log
// keeps growing, so a case picks its request by index or takes the newest.
class BillPagesTest : public AccountingPageTest {};

TEST_F(BillPagesTest, PaidHidesEveryActionAndANumberlessBillIsNamedByItsId) {
  struct Case {
    json status;
    bool actions;
  } cases[] = {{"paid", false}, {json(), true}, {"open", true}};
  for (const auto& c : cases) {
    json bill = {{"id", 7}, {"issue_date", "2025-03-04"}, {"total", 12.5}, {"lines", json::array()}};
    // A null status stands for a bill stored without that key. It is treated as unpaid, like
    // "open"; of the three cases, only "paid" takes the actions away.
    if (!c.status.is_null()) bill["status"] = c.status;
    books.bills = json::array({bill});
    open("/accounting/bills");
    app.waitFor("Bill #7");
    // The list shows the day as stored, while the detail below writes it as Mar 4, 2025.
    EXPECT_TRUE(app.tester.exists(byText("2025-03-04 · 12.5 MWK")));
    EXPECT_EQ(app.tester.exists(byText("Pay")), c.actions) << c.status;
    app.tester.tap(byText("Bill #7"));
    app.waitFor("Total due");
    EXPECT_TRUE(app.tester.exists(byText("Bill #7")));
    EXPECT_TRUE(app.tester.exists(byText("Mar 4, 2025")));
    // The bill has no due date, so the detail leaves out the whole row, label included.
    EXPECT_FALSE(app.tester.exists(byText("Due date")));
    EXPECT_EQ(app.tester.exists(byText("Mark as paid")), c.actions) << c.status;
    EXPECT_EQ(app.tester.exists(byTooltip("Edit bill")), c.actions) << c.status;
    // The detail lies on top of the list, so two pops are needed before the next case opens the
    // list again.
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
  // Nothing waits between the two taps, so the second comes before the test has let the payment
  // and the reload settle.
  app.tester.tap(byText("Pay"));
  settle();
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/bills/7/record-payment"), 1u);
  EXPECT_FALSE(app.tester.exists(byText("Pay")));
}

TEST_F(BillPagesTest, MarkAsPaidMakesOneRequestThenTheDetailShowsThePaidBill) {
  books.bills = json::array({{{"id", 7},
                              {"bill_number", "B-0007"},
                              {"issue_date", "2025-03-04"},
                              {"total", 5},
                              {"status", "open"},
                              {"lines", json::array({{{"description", "Grit"}, {"amount", 5}}})}}});
  open("/accounting/bills/7");
  app.waitFor("Mark as paid");
  app.tester.tap(byText("Mark as paid"));
  app.tester.tap(byText("Mark as paid"));
  settle();
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/bills/7/record-payment"), 1u);
  app.waitForContaining("Bill marked as paid");
  EXPECT_TRUE(app.tester.exists(byText("paid")));
  EXPECT_FALSE(app.tester.exists(byText("Mark as paid")));
  EXPECT_FALSE(app.tester.exists(byTooltip("Edit bill")));
  // The list below was reloaded too: its row has lost "Pay".
  app.router().pop();
  settle();
  open("/accounting/bills");
  app.waitFor("B-0007");
  EXPECT_FALSE(app.tester.exists(byText("Pay")));
}

TEST_F(BillPagesTest, TheDetailShowsFailuresWithTheirTextOrARetry) {
  books.bills = json::array({{{"id", 7}, {"issue_date", "2025-03-04"}, {"total", 5}, {"status", "open"}}});
  // Set before the page opens, so that the failure hits its first load.
  app.server.failNext(1, 500);
  open("/accounting/bills/7");
  app.waitFor("Try Again");
  EXPECT_FALSE(app.tester.exists(byText("Loading bill…")));
  // With no bill loaded there is nothing to pay or edit, so neither action may be offered beside
  // the retry.
  EXPECT_FALSE(app.tester.exists(byText("Mark as paid")));
  EXPECT_FALSE(app.tester.exists(byTooltip("Edit bill")));
  app.tester.tap(byText("Try Again"));
  app.waitFor("Mark as paid");
  // One failed load and one retry make two: the page does not try again by itself, and the button
  // loads the bill once.
  EXPECT_EQ(app.requestsTo("GET", "/accounting/bills/7"), 2u);

  // This replaces the fixture's own payment reply, so the bill stays unpaid and its button has to
  // remain after the error.
  app.server.onJson("PUT", "/api/v1/accounting/bills/7/record-payment", {{"detail", "Ledger is locked"}}, 500);
  app.tester.tap(byText("Mark as paid"));
  app.waitForContaining("Ledger is locked");
  EXPECT_TRUE(app.tester.exists(byText("Mark as paid")));
  EXPECT_FALSE(app.tester.exists(byTextContaining("Bill marked as paid")));
}

TEST_F(BillPagesTest, FailuresShowTheirTextOrARetry) {
  books.bills = json::array({{{"id", 7}, {"issue_date", "2025-03-04"}, {"total", 5}}});
  app.server.onJson("PUT", "/api/v1/accounting/bills/7/record-payment", {{"detail", "Ledger is locked"}}, 500);
  open("/accounting/bills");
  // The bill was stored without a status, which is enough for the list to offer payment.
  app.tester.tap(byText("Pay"));
  app.waitForContaining("Ledger is locked");
  EXPECT_TRUE(app.tester.exists(byText("Pay")));

  // The vendors and the bill both fail: the bill's failure is what counts.
  app.server.failNext(2, 500);
  open("/accounting/bills/7/edit");
  app.waitFor("Try Again");
  EXPECT_FALSE(app.tester.exists(byText("Save changes")));
  // Both failures have been used up by now, so the retry loads normally.
  app.tester.tap(byText("Try Again"));
  app.waitFor("Save changes");
}

TEST_F(BillPagesTest, TheEditorTotalsExactlyAndChecksEveryLine) {
  open("/accounting/bills/new");
  app.waitFor("New vendor bill");
  // A bill keeps at least one line, so a lone line has no remove button. With three lines, each of
  // them has one, the first included.
  EXPECT_FALSE(app.tester.exists(byTooltip("Remove line")));
  app.tester.tap(byText("Save bill"));
  app.waitForContaining("Each line needs a description");
  EXPECT_EQ(app.requestsTo("POST", "/accounting/bills"), 0u);

  app.tester.tap(byText("Add line"));
  app.tester.tap(byText("Add line"));
  settle();
  EXPECT_EQ(app.tester.count(byTooltip("Remove line")), 3);
  // In binary floating point 0.1 + 0.2 gives 0.30000000000000004, so these values suit a test of
  // exact sums. The total 12.5 + 0.1 + 0.2 reads 12.80 in the editor, which pads to two decimals,
  // and 12.8 on the saved bill.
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
  // In the bill's own order, its lines' too.
  const auto ordered =
      nlohmann::ordered_json::parse(app.server.requestsTo("POST", "/api/v1/accounting/bills").at(0).body);
  // The order can only be seen through ordered_json: the library's default json sorts its keys and
  // would put due_date before issue_date.
  std::vector<std::string> keys;
  for (const auto& [key, value] : ordered.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"issue_date", "due_date", "lines"}));
  EXPECT_NE(app.server.requestsTo("POST", "/api/v1/accounting/bills").at(0).body.find(R"({"description":")"),
            std::string::npos);
  EXPECT_TRUE(sent.contains("due_date"));
  // Optional fields left empty on a new bill are omitted. Editing a stored bill differs: there a
  // cleared field is sent as null.
  EXPECT_FALSE(sent.contains("notes"));
  EXPECT_FALSE(sent.contains("bill_number"));
  EXPECT_FALSE(sent["lines"][0].contains("account_id"));
  EXPECT_EQ(sent["lines"][0]["amount"], 12.5);
  EXPECT_TRUE(app.tester.exists(byText("12.8 MWK")));
  const auto today = platform::DateTime::now();
  EXPECT_EQ(sent["issue_date"], localDayText(today));
  // The due date was never typed: the editor proposes thirty days after today.
  EXPECT_EQ(sent["due_date"], localDayText(today.addDays(30)));
}

TEST_F(BillPagesTest, SavingRunsOnceForADoubleClickAndAPressWhileItRuns) {
  open("/accounting/bills/new");
  app.waitFor("New vendor bill");
  app.tester.enterText(byFieldLabel("Description"), "Feed");
  app.tester.enterText(byFieldLabel("Amount (MWK)"), "12.5");
  settle();
  app.tester.tapTwice(byText("Save bill"));
  app.tester.tapWhileBusy(byText("Save bill"));
  app.waitFor("Total due");
  // Settling before the count gives a late second save the time to show up.
  settle();
  EXPECT_EQ(app.requestsTo("POST", "/accounting/bills"), 1u);
}

TEST_F(BillPagesTest, ClearingTheNotesOrNumberOfAStoredBillSendsNull) {
  // Each case blanks one field and names the other, which must be sent back with its stored text.
  struct Case {
    const char* field;
    const char* key;
    const char* kept;
    const char* keptText;
  } cases[] = {{"Notes", "notes", "bill_number", "B-1"},
               {"Bill number (optional)", "bill_number", "notes", "Call first"}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    books.bills = json::array({{{"id", 9},
                                {"bill_number", "B-1"},
                                {"notes", "Call first"},
                                {"issue_date", "2025-03-04"},
                                {"total", 3},
                                {"lines", json::array({{{"description", "Grit"}, {"amount", 3}}})}}});
    open("/accounting/bills/9/edit");
    app.waitFor("Save changes");
    // Spaces alone count as cleared.
    app.tester.enterText(byFieldLabel(c.field), "  ");
    app.tester.tap(byText("Save changes"));
    app.waitFor("Total due");
    // The log spans both turns of the loop and each turn saves once, so entry i belongs to case i.
    const auto sent = app.server.requestsTo("PUT", "/api/v1/accounting/bills/9").at(i).json();
    // The key is looked for first because operator[] on a const json requires it to exist.
    EXPECT_TRUE(sent.contains(c.key) && sent[c.key].is_null()) << c.key;
    EXPECT_EQ(sent[c.kept], c.keptText) << c.key;
    // No due date stored: thirty days after the day the editor opened.
    EXPECT_EQ(sent["due_date"], localDayText(platform::DateTime::now().addDays(30)));
    app.router().pop();
    settle();
  }
}

TEST_F(BillPagesTest, OnlyExpenseAccountsAreOfferedAndTheChosenOneIsSent) {
  // The order of the cases matters: the second one removes the expense account from the books, and
  // nothing puts it back.
  struct Case {
    bool expenseAccount;
    json accountId;
  } cases[] = {{true, 3}, {false, json()}};
  for (const auto& c : cases) {
    if (!c.expenseAccount) books.accounts.erase(2);
    // Checks the fixture's account list before the page is opened, so that a change in its order
    // or contents fails here and not in the form.
    ASSERT_EQ(books.accounts.back()["account_type"] == "expense", c.expenseAccount);
    open("/accounting/bills/new");
    app.waitFor("New vendor bill");
    EXPECT_EQ(app.tester.exists(byFieldLabel("Expense account")), c.expenseAccount);
    app.tester.enterText(byFieldLabel("Description"), "Feed");
    app.tester.enterText(byFieldLabel("Amount (MWK)"), "4");
    // The option is chosen by its label, but the line carries the account's id, 3.
    if (c.expenseAccount) app.tester.select(byFieldLabel("Expense account"), "5000 Feed");
    app.tester.tap(byText("Save bill"));
    app.waitFor("Total due");
    const auto line = app.server.requestsTo("POST", "/api/v1/accounting/bills").back().json()["lines"][0];
    EXPECT_EQ(line.contains("account_id"), c.expenseAccount);
    // If the key is absent, value() gives back null, which matches the second case. With no
    // expense account the field is not shown and the bill is still saved.
    EXPECT_EQ(line.value("account_id", json()), c.accountId);
    app.router().pop();
    settle();
  }
}

}  // namespace
}  // namespace hub::accounting::testing
