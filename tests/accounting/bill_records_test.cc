// The bill record as the bills pages read it, and the body the editor sends.

#include <gtest/gtest.h>

#include "features/bills_expenses/data/bill.h"
#include "features/bills_expenses/data/bill_draft.h"

namespace hub::bills_expenses {
namespace {

using nlohmann::json;

// A null due date counts as absent, while "soon" counts as a due date that can't be read, so
// hasDueDate and dueDate are checked apart. Totals keep the form they were sent in (12.8 stays
// "12.8", "12.80" keeps its zero), and only the exact status "paid" counts as paid.
TEST(BillRecord, MissingNullAndNumericFieldsReadAsThePagesShowThem) {
  struct Case {
    json bill;
    std::string title, total, firstAmount;
    bool hasDueDate, dueDateReads, paid;
  } cases[] = {
      {{{"id", 7}, {"total", 12.8}, {"lines", {{{"amount", 3}}}}}, "Bill #7", "12.8", "3", false, false, false},
      {{{"id", "7"},
        {"bill_number", "B-1"},
        {"total", "12.80"},
        {"due_date", nullptr},
        {"status", "paid"},
        {"lines", {{{"amount", "3.50"}}}}},
       "B-1",
       "12.80",
       "3.50",
       false,
       false,
       true},
      {{{"due_date", "soon"}, {"status", "Paid"}, {"lines", "none"}}, "Bill #", "", "", true, false, false},
      {{{"due_date", "2025-04-03"}, {"lines", {{{"amount", nullptr}}}}}, "Bill #", "", "", true, true, false},
  };
  for (const auto& c : cases) {
    const Bill bill = Bill::fromJson(c.bill);
    EXPECT_EQ(bill.title(), c.title) << c.bill;
    EXPECT_EQ(bill.totalText, c.total) << c.bill;
    // A bill whose "lines" is not an array reads as one without lines, so the first line is looked
    // at only when there is one.
    EXPECT_EQ(bill.lines.empty() ? "" : bill.lines[0].amountText, c.firstAmount) << c.bill;
    EXPECT_EQ(bill.hasDueDate, c.hasDueDate) << c.bill;
    EXPECT_EQ(bill.dueDate.has_value(), c.dueDateReads) << c.bill;
    EXPECT_EQ(bill.isPaid(), c.paid) << c.bill;
  }
}

// The same empty bill number is left out of a new draft and sent as null once `stored` is set.
TEST(BillDraft, ANewBillLeavesOutEmptyTextsAStoredOneSendsNullAndAmountsGoExact) {
  BillDraft draft{.issueDate = platform::DateTime::local(2025, 3, 4),
                  .lines = {{.description = "Feed", .amount = *DecimalAmount::parse("0.1")},
                            {.description = "Grit", .amount = *DecimalAmount::parse("12.5"), .accountId = 3}}};
  EXPECT_EQ(draft.toJson().dump(), R"({"issue_date":"2025-03-04","lines":[{"description":"Feed","amount":0.1},)"
                                   R"({"description":"Grit","amount":12.5,"account_id":3}]})");
  draft.stored = true;
  draft.notes = "Call first";
  // The first 66 characters end right after the closing quote of the notes, so the fields behind
  // them are not compared.
  EXPECT_EQ(draft.toJson().dump().substr(0, 66),
            R"({"issue_date":"2025-03-04","bill_number":null,"notes":"Call first")");
}

}  // namespace
}  // namespace hub::bills_expenses
