// The Sales tab and its dialogs: totals, rows without and with menus, the
// sale and expense checks, bodies, and the answers of edits and deletions.
#include <atomic>
#include <thread>

#include "tests/collaboration/collaboration_money_test_support.h"

namespace hub::collaboration {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;

struct SalesTest : testing::CollaborationMoneyTest {
  // The rows have to be in the back end's lists before this call, because opening the page loads
  // them.
  void openSales() {
    open();
    tab("Sales");
  }
  // The paths carry the id 7 under which the tests fill the back end's lists.
  const std::string sales = "/collaborations/7/sales";
  const std::string expenses = "/collaborations/7/expenses";
};

TEST_F(SalesTest, TotalsRowsAndMenus) {
  pool();
  // Revenue comes as text in one row and as reals in the others, and all of it is added: 1250.00 +
  // 0.1 + 0.2 shows as 1,250.30.
  backend->lists[7]["/sales"] = json::array({{{"id", 1},
                                              {"description", "Eggs to market"},
                                              {"total_revenue", "1250.00"},
                                              {"sold_at", "2025-01-05T23:30:00Z"}},
                                             {{"id", 2}, {"total_revenue", 0.1}},
                                             {{"id", 3}, {"total_revenue", 0.2}}});
  // The amount "abc" adds nothing to the total, which stays 300.00, yet its row is still listed.
  backend->lists[7]["/expenses"] = json::array({{{"expense_type", "Feed"}, {"amount", 300}}, {{"amount", "abc"}}});
  openSales();
  EXPECT_TRUE(shows("MWK 1,250.30"));
  EXPECT_TRUE(shows("MWK 300.00"));
  EXPECT_EQ(app.tester.count(byText("Sale")), 3);  // the button and the two sales without a description
  EXPECT_TRUE(shows("Expense"));                   // the button, and the expense without a type
  // The sale was made at 23:30 UTC, so a shift to a zone an hour ahead would show Jan 6.
  EXPECT_TRUE(shows("Jan 5, 2025"));
  EXPECT_EQ(app.tester.count(rowMenus()), 3);  // sales have menus, expenses none

  backend->lists[7]["/expenses"] = json::array();
  // The load is started without being awaited; shown() below waits for the page.
  engine::detach(detail().loadAll());
  shown();
  EXPECT_TRUE(shows("No expenses yet"));
  // The sales are still there, so their total does not add a second zero.
  EXPECT_EQ(app.tester.count(byText("MWK 0.00")), 1);  // the summary's expenses
}

TEST_F(SalesTest, ASaleIsCheckedWhereItIsTypedAndSentOnce) {
  pool();
  openSales();
  app.tester.tap(byText("Sale"));
  app.settle();
  EXPECT_TRUE(shows("Record Sale"));
  // Each case names the field that must carry the message, so a message under the wrong field
  // fails too. A description of spaces counts as empty, and "12,000" is refused because of its
  // comma.
  const struct {
    const char* description;
    const char* revenue;
    const char* field;
    const char* message;
  } refused[] = {{"  ", "100", "Description *", "Enter a description"},
                 {"Eggs", "12,000", "Total revenue (MWK) *", testing::kEnterNumberText},
                 {"Eggs", "0", "Total revenue (MWK) *", "Enter an amount above 0"},
                 {"Eggs", "-5", "Total revenue (MWK) *", "Enter an amount above 0"}};
  // The dialog stays open through the refusals, so both fields are typed again in each round and
  // nothing is left over from the round before.
  for (const auto& c : refused) {
    type("Description *", c.description);
    type("Total revenue (MWK) *", c.revenue);
    press("Save");
    app.settle();
    EXPECT_EQ(problemOf(c.field), std::optional<std::string>(c.message)) << c.revenue;
  }
  // One count after the loop covers the four refusals together.
  EXPECT_EQ(app.requestsTo("POST", sales), 0u);
  type("Description *", " Eggs to market ");
  type("Total revenue (MWK) *", "12000");
  std::atomic<bool> answered = false;
  // The gate holds the answer back until the flag is set, which keeps the request under way while
  // the dialog is looked at. It refers to the local flag, so the test must not end before the
  // answer has come.
  backend->gates["POST " + sales] = [&] { return answered.load(); };
  app.tester.tapTwice(inDialog(byText("Save")));  // a second press sends nothing
  app.waitForRequests("POST", sales);
  EXPECT_TRUE(app.tester.isBusy(inDialog(byText("Save"))));
  app.tester.key("Escape");  // nor does the dialog close while it is busy
  // Ten rounds of 10 ms give a wrongly accepted Escape time to close the dialog; a single check
  // straight after the key could pass too early.
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    app.settle();
  }
  EXPECT_TRUE(dialogOpen());
  answered = true;
  app.waitFor("Sale recorded");
  // Counted after the answer has arrived, so a second request from the double tap would be seen.
  EXPECT_EQ(app.requestsTo("POST", sales), 1u);
  // The description goes trimmed, the revenue as a number, and the reference that was never typed
  // as an explicit null.
  EXPECT_EQ(app.sent("POST", sales).back().body,
            R"({"description":"Eggs to market","total_revenue":12000,"external_reference":null})");
}

TEST_F(SalesTest, AnEmptiedReferenceGoesAsNullAndA202DeleteWaits) {
  pool();
  backend->lists[7]["/sales"] =
      json::array({{{"id", 5}, {"description", "Eggs"}, {"total_revenue", 1500.0}, {"external_reference", "R-1"}}});
  openSales();
  choose(0, "Edit");
  EXPECT_TRUE(shows("Edit Sale"));
  // The field is filled with the real as "1500.0", while the body below carries the whole number
  // 1500.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Total revenue (MWK)")), "1500.0");
  // Spaces alone trim to nothing, so the old "R-1" is cleared with null and not left out of the
  // body.
  type("Reference", "   ");
  press("Save");
  app.waitFor("Sale updated");
  EXPECT_EQ(app.sent("PATCH", sales + "/5").back().body,
            R"({"description":"Eggs","total_revenue":1500,"external_reference":null})");

  shown();
  // From here on the back end holds changes to collaboration 7 for approval, so the edit above
  // still went straight through.
  backend->needsApproval.insert(7);
  choose(0, "Delete");
  EXPECT_TRUE(shows("Delete sale?"));
  press("Delete");
  app.waitFor("Delete pending approval from another member");
  EXPECT_EQ(app.requestsTo("DELETE", sales + "/5"), 1u);
}

TEST_F(SalesTest, AnExpenseNeedsItsTypeAndAnAmountAboveZero) {
  pool();
  openSales();
  app.tester.tap(byText("Expense"));
  app.settle();
  EXPECT_TRUE(shows("Record Expense"));
  // Both fields are empty, and one press has to mark both of them, not just the first.
  press("Save");
  app.settle();
  EXPECT_EQ(problemOf("Expense type *"), std::optional<std::string>("Enter an expense type"));
  EXPECT_EQ(problemOf("Amount (MWK) *"), std::optional<std::string>(testing::kEnterNumberText));
  type("Expense type *", "Transport");
  // Half a cent is above zero, so the check lets it pass although it is less than the smallest
  // amount shown.
  type("Amount (MWK) *", "0.005");
  type("Notes", " to town ");
  press("Save");
  app.waitFor("Expense recorded");
  EXPECT_EQ(app.sent("POST", expenses).back().body, R"({"expense_type":"Transport","amount":0.005,"notes":"to town"})");
  shown();
  EXPECT_TRUE(shows("Transport"));
  EXPECT_EQ(app.tester.count(byText("MWK 0.01")), 2);  // the total and the row, rounded only when shown
}

}  // namespace
}  // namespace hub::collaboration
