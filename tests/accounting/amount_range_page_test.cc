// Amounts beyond what an exact amount holds: refused at the field that reads
// them, and an answer holding one shown as the page's error. Either used to
// end the app in a page's build.

#include <gtest/gtest.h>

#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;

class AmountRangeTest : public AccountingPageTest {};

TEST_F(AmountRangeTest, AnAmountTooLargeToHoldShowsTheFieldsError) {
  struct Form {
    const char* location;
    const char* title;
    const char* field;
  } forms[] = {{"/accounting/journal/new", "New journal entry", "Debit"},
               {"/accounting/bills/new", "New vendor bill", "Amount (MWK)"}};
  for (const auto& form : forms)
    for (const std::string& typed :
         {std::string("1e37"), std::string(38, '9'), std::string("99999999999999999999.99")}) {
      SCOPED_TRACE(std::string(form.field) + " " + typed);
      open(form.location);
      app.waitFor(form.title);
      app.tester.enterText(byFieldLabel(form.field).at(0), typed);
      app.settle();
      EXPECT_EQ(app.tester.errorTextOf(byFieldLabel(form.field).at(0)),
                std::optional<std::string>("Amount is too large"));
      EXPECT_TRUE(app.tester.exists(byText(form.title)));  // the page still stands
      app.router().pop();
      settle();
    }
}

TEST_F(AmountRangeTest, AnAnswerHoldingAnAmountBeyondTheRangeIsThePagesError) {
  app.server.on("GET", "/api/v1/accounting/dashboard", [](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json(json::parse(R"({"income": 1e37, "expenses": 0, "net_income": 0})"));
  });
  open("/accounting");
  app.waitFor("Could not load accounting");
  EXPECT_TRUE(app.tester.exists(byText("Accounting")));
}

}  // namespace
}  // namespace hub::accounting::testing
