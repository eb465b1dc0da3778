// The financial reports against the fake back end: what each answer shows,
// the profit and loss periods and the CSV exports.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "features/accounting/presentation/providers/report_providers.h"
#include "platform/dirs/user_dirs.h"
#include "tests/accounting/accounting_fixture.h"
#include "tests/farms/farm_test_support.h"

namespace hub::accounting::testing {
namespace {

using engine::byText;
using engine::byTooltip;

TEST(ProfitAndLossRange, PeriodsFollowTheLocalCalendar) {
  struct Case {
    const char* period;
    platform::DateTime now;
    const char* from;
    const char* to;
  } cases[] = {
      {"month", platform::DateTime::local(2026, 3, 15, 10), "2026-03-01", "2026-03-15"},
      {"year", platform::DateTime::local(2026, 3, 15, 10), "2026-01-01", "2026-03-15"},
      {"month", platform::DateTime::local(2026, 3, 1, 0, 30), "2026-03-01", "2026-03-01"},
  };
  for (const auto& c : cases) {
    auto [start, end] = profitAndLossRange(c.period, c.now);
    ASSERT_TRUE(start && end) << c.period;
    EXPECT_EQ(localDayText(*start), c.from) << c.period;
    EXPECT_EQ(localDayText(*end), c.to) << c.period;
  }
  auto [start, end] = profitAndLossRange("all", platform::DateTime::now());
  EXPECT_FALSE(start || end);
}

class ReportPagesTest : public AccountingPageTest {};

TEST_F(ReportPagesTest, EachReportShowsItsNumbersAsSentOrRounded) {
  books.reports = {
      {"profit-and-loss",
       {{"income", 1500},
        {"expenses", 1500.5},
        {"net_income", -0.5},
        {"lines", json::array({{{"code", "1000"}, {"name", "Cash"}, {"balance", 2.675}},
                               {{"code", "4000"}, {"name", "Sales"}, {"balance", 1500}}})}}},
      {"balance-sheet", {{"total_assets", 1234.56}, {"total_liabilities", 0.4}}},
      {"general-ledger", json::array({{{"entry_date", "2026-01-05"}, {"debit", 10}, {"credit", 0}}})},
      {"sales-by-category", json::array({{{"category", nullptr}, {"revenue", 5}}, {{"category", ""}, {"revenue", 7}}})},
      {"cash-flow", json::object()},
  };
  struct Case {
    const char* route;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  } cases[] = {
      {"/accounting/profit-and-loss", {"1500 MWK", "1500.5 MWK", "-0.5 MWK", "2.68", "1500.00", "Account detail"}, {}},
      {"/accounting/balance-sheet", {"1235", "0", "Amounts in MWK"}, {}},
      {"/accounting/general-ledger", {"2026-01-05 · ", "D 10 / C 0"}, {}},
      {"/accounting/sales-by-category", {"Uncategorized", "7 MWK"}, {}},
      {"/accounting/cash-flow", {"0 MWK"}, {"Note"}},
      {"/accounting/trial-balance", {"No balances"}, {}},
      {"/accounting/tax-summary", {"No tax codes"}, {}},
  };
  for (const auto& c : cases) {
    open(c.route);
    for (const auto& text : c.shown) EXPECT_TRUE(app.tester.exists(byText(text))) << c.route << ": " << text;
    for (const auto& text : c.hidden) EXPECT_FALSE(app.tester.exists(byText(text))) << c.route << ": " << text;
    app.router().pop();
    settle();
  }
}

TEST_F(ReportPagesTest, AnExportWritesTheAnswersBytesOnce) {
  open("/accounting/trial-balance");
  app.tester.tap(byTooltip("Download CSV"));
  // While it runs the action is a progress indicator: nothing to tap twice.
  EXPECT_FALSE(app.tester.exists(byTooltip("Download CSV")));
  app.waitForContaining("Saved trial-balance.csv");
  EXPECT_EQ(app.requestsTo("GET", "/accounting/reports/trial-balance/export"), 1u);
  const auto dir = platform::dirs::documentsDirectory();
  std::ifstream in(std::filesystem::path(dir) / "trial-balance.csv", std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), books.csv);
}

TEST_F(ReportPagesTest, PeriodsChangeTheRequestButNotTheExport) {
  open("/accounting/profit-and-loss");
  EXPECT_TRUE(app.server.requestsTo("GET", "/api/v1/accounting/reports/profit-and-loss").at(0).queryParams.empty());
  app.tester.tap(byText("This month"));
  settle();
  auto month = app.server.requestsTo("GET", "/api/v1/accounting/reports/profit-and-loss").at(1);
  EXPECT_EQ(month.queryParam("date_to"), localDayText(platform::DateTime::now()));
  app.tester.tap(byTooltip("Export CSV"));
  app.waitForContaining("Saved profit-and-loss");
  EXPECT_TRUE(
      app.server.requestsTo("GET", "/api/v1/accounting/reports/profit-and-loss/export").at(0).queryParams.empty());
}

TEST_F(ReportPagesTest, AFailedReportOffersARetry) {
  for (const char* route : {"/accounting/profit-and-loss", "/accounting/balance-sheet", "/accounting/trial-balance",
                            "/accounting/general-ledger", "/accounting/cash-flow", "/accounting/sales-by-category",
                            "/accounting/tax-summary"}) {
    app.server.failNext(1, 500);
    open(route);
    app.waitFor("Try Again");
    app.tester.tap(byText("Try Again"));
    settle();
    EXPECT_FALSE(app.tester.exists(byText("Try Again"))) << route;
    app.router().pop();
    settle();
  }
}

}  // namespace
}  // namespace hub::accounting::testing
