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
#include "tests/support/time_zone_scope.h"

namespace hub::accounting::testing {
namespace {

using engine::byText;
using engine::byTooltip;

// Checks the reports from three sides: the range function alone, the texts a page shows for a
// given answer, and the CSV files it writes. Page tests set the answer in books.reports, or move
// the clock, before they open a route, and then read the screen or the recorded requests. Loops
// over several routes pop each page and settle, so every round begins on the page below. Exports
// land as real files in the documents directory, so a test that reads one by name removes any
// leftover first.
TEST(ProfitAndLossRange, PeriodsFollowTheLocalCalendar) {
  struct Case {
    const char* period;
    // Passed in rather than read from the clock, which keeps the expected days fixed. At half past
    // midnight on 1 March the month's range is that single day.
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
    // Both ends are optional and are dereferenced below.
    ASSERT_TRUE(start && end) << c.period;
    EXPECT_EQ(localDayText(*start), c.from) << c.period;
    EXPECT_EQ(localDayText(*end), c.to) << c.period;
  }
  // This period has no bounds, so neither end is set.
  auto [start, end] = profitAndLossRange("all", platform::DateTime::now());
  EXPECT_FALSE(start || end);
}

// Adds nothing to the fixture and only gives these tests a suite of their own.
class ReportPagesTest : public AccountingPageTest {};

TEST_F(ReportPagesTest, EachReportShowsItsNumbersAsSentOrRounded) {
  // The totals of profit and loss appear as sent, such as 1500.5, while the account rows get two
  // decimals. The balance 2.675 is stored in binary as slightly less than that, so plain
  // formatting to two decimals would give 2.67; the page is expected to show 2.68. The ledger line
  // has no entry number, and both a null and an empty category are included.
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
  // The balance sheet rounds to whole numbers, 1234.56 to 1235 and 0.4 to 0. A ledger line without
  // a number keeps its separator, hence the text ending in a space. The trial balance and the tax
  // summary have no answer set above and show their empty texts.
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
    // Back to the page below, so that the next route is not opened on top of this one and old
    // texts cannot match.
    app.router().pop();
    settle();
  }
}

TEST_F(ReportPagesTest, RowTextsTheNoteCardAndTheExportActions) {
  const json taxCodes = json::array({{{"code", "VAT"}, {"name", "Value added tax"}, {"rate_percent", 16.5}},
                                     {{"code", "EX"}, {"name", "Exempt"}, {"rate_percent", 0}}});
  // Cash flow comes twice, because the note card appears for a text but not for null. Halves round
  // away from zero: in the balance sheet -0.5 becomes -1 and 2.5 becomes 3, and in cash flow
  // -2.675 becomes -2.68. A tax rate keeps only the decimals it needs, so 16.5 and 0 appear as
  // they are.
  struct Case {
    const char* route;
    const char* report;
    json answer;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    // The tooltip of the download action; none: the page exports nothing.
    const char* exportTip;
  } cases[] = {
      {"/accounting/tax-summary",
       "tax-summary",
       taxCodes,
       {"VAT — Value added tax", "Rate 16.5%", "16.5%", "EX — Exempt", "Rate 0%", "0%"},
       {},
       nullptr},
      {"/accounting/cash-flow",
       "cash-flow",
       {{"operating", 1234.5}, {"note", "Investing and financing are not split out"}},
       {"Operating (simplified)", "1234.50 MWK", "Note", "Investing and financing are not split out"},
       {},
       nullptr},
      {"/accounting/cash-flow",
       "cash-flow",
       {{"operating", -2.675}, {"note", nullptr}},
       {"-2.68 MWK"},
       {"Note"},
       nullptr},
      {"/accounting/balance-sheet",
       "balance-sheet",
       {{"total_assets", 1500}, {"total_liabilities", -0.5}, {"total_equity", 2.5}},
       {"Assets", "1500", "Liabilities", "-1", "Equity", "3"},
       {},
       "Download CSV"},
      {"/accounting/trial-balance",
       "trial-balance",
       json::array({{{"code", "1000"}, {"name", "Cash"}, {"balance", 1500}}}),
       {"1000 Cash", "Account balance", "1500.00"},
       {},
       "Download CSV"},
      {"/accounting/general-ledger",
       "general-ledger",
       json::array({{{"entry_date", "2026-01-05"},
                     {"entry_number", "JE-0001"},
                     {"account_code", "1000"},
                     {"account_name", "Cash"},
                     {"debit", 10.5},
                     {"credit", 0}}}),
       {"2026-01-05 · JE-0001", "1000 Cash", "D 10.5 / C 0"},
       {},
       "Download CSV"},
      {"/accounting/profit-and-loss", "profit-and-loss", json::object(), {"Income"}, {"Account detail"}, "Export CSV"},
      {"/accounting/sales-by-category",
       "sales-by-category",
       json::array({{{"category", "Eggs"}, {"revenue", 1500.5}}}),
       {"Eggs", "Revenue from paid invoices", "1500.5 MWK"},
       {},
       nullptr},
  };
  for (const auto& c : cases) {
    // Set before the page opens, and replaced for each case, so that the second cash flow case
    // gets its own answer.
    books.reports[c.report] = c.answer;
    open(c.route);
    for (const auto& text : c.shown) EXPECT_TRUE(app.tester.exists(byText(text))) << c.route << ": " << text;
    for (const auto& text : c.hidden) EXPECT_FALSE(app.tester.exists(byText(text))) << c.route << ": " << text;
    // Both tooltips are looked for on each page, so an export under the wrong name fails as well
    // as a missing one. The null test has to come first, since a std::string must not be built
    // from a null pointer.
    for (const char* tip : {"Download CSV", "Export CSV"})
      EXPECT_EQ(app.tester.exists(byTooltip(tip)), c.exportTip && std::string(c.exportTip) == tip)
          << c.route << ": " << tip;
    app.router().pop();
    settle();
  }
}

TEST_F(ReportPagesTest, ThisMonthAndThisYearFollowTheLocalCalendarDay) {
  // The first two cases share one instant and differ only in the zone: the month runs from 1 to 28
  // February in UTC, but is just 1 March in Blantyre.
  struct Case {
    const char* zone;
    platform::DateTime now;
    const char* segment;
    const char* from;
    const char* to;
  } cases[] = {
      // 22:30 UTC on the last of February is already 00:30 on 1 March two
      // hours east. (Days before the harness's clock, so that its session
      // stays valid.)
      {"Africa/Blantyre", platform::DateTime::utc(2023, 2, 28, 22, 30), "This month", "2023-03-01", "2023-03-01"},
      {"UTC", platform::DateTime::utc(2023, 2, 28, 22, 30), "This month", "2023-02-01", "2023-02-28"},
      {"Africa/Blantyre", platform::DateTime::utc(2023, 3, 15, 8), "This month", "2023-03-01", "2023-03-15"},
      {"Africa/Blantyre", platform::DateTime::utc(2023, 3, 15, 8), "This year", "2023-01-01", "2023-03-15"},
  };
  for (const auto& c : cases) {
    // Lives for one round of the loop and is in place before the page opens, so the page works out
    // its days in this zone.
    testsupport::TimeZoneScope zone(c.zone);
    // The page takes the current time from the harness's clock, so moving that clock chooses the
    // day.
    app.tester.clock().setNow(engine::TimePoint(engine::Millis(c.now.millisecondsSinceEpoch())));
    // Drops the requests of earlier rounds, so that index 1 below belongs to this one.
    app.server.clearRequests();
    open("/accounting/profit-and-loss");
    app.tester.tap(byText(c.segment));
    settle();
    const auto sent = app.server.requestsTo("GET", "/api/v1/accounting/reports/profit-and-loss");
    // One request comes from opening the page and the second from tapping the segment. Only the
    // second carries the period.
    ASSERT_EQ(sent.size(), 2u) << c.zone << " " << c.segment;
    EXPECT_EQ(sent[1].queryParam("date_from"), c.from) << c.zone << " " << c.segment;
    EXPECT_EQ(sent[1].queryParam("date_to"), c.to) << c.zone << " " << c.segment;
    app.router().pop();
    settle();
  }
}

TEST_F(ReportPagesTest, LeavingThePageDuringAnExportStillWritesTheFile) {
  // Keeps the export running long enough for the page to be left before the answer arrives.
  books.exportDelay = std::chrono::milliseconds(300);
  const auto file = std::filesystem::path(platform::dirs::documentsDirectory()) / "general-ledger.csv";
  // A file from an earlier run with the same size would end the wait below at once.
  std::filesystem::remove(file);
  open("/accounting/general-ledger");
  app.tester.tap(byTooltip("Download CSV"));
  app.router().pop();
  // The file can exist before it is complete, so the wait also asks for its full size.
  app.tester.pumpUntil(
      [&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) == books.csv.size(); },
      std::chrono::seconds(5));
  settle();
  // Binary mode, so that line ends are compared as they were written.
  std::ifstream in(file, std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), books.csv);
  EXPECT_EQ(app.router().location(), kStartPage);
  // The page that asked is gone: no notice on the page below.
  EXPECT_FALSE(app.tester.exists(engine::byTextContaining("Saved general-ledger.csv")));
}

TEST_F(ReportPagesTest, AnExportWritesTheAnswersBytesOnce) {
  // A file left by an earlier run would give the new one another name.
  std::filesystem::remove(std::filesystem::path(platform::dirs::documentsDirectory()) / "trial-balance.csv");
  open("/accounting/trial-balance");
  app.tester.tap(byTooltip("Download CSV"));
  // While it runs the action is a progress indicator: nothing to tap twice.
  EXPECT_FALSE(app.tester.exists(byTooltip("Download CSV")));
  // The notice names the saved file, so once it shows the file can be read below.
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
  // The page opens with no period chosen, so its first request has no dates at all.
  EXPECT_TRUE(app.server.requestsTo("GET", "/api/v1/accounting/reports/profit-and-loss").at(0).queryParams.empty());
  app.tester.tap(byText("This month"));
  settle();
  // Index 1 is the request sent by the segment; index 0 was sent on opening.
  auto month = app.server.requestsTo("GET", "/api/v1/accounting/reports/profit-and-loss").at(1);
  EXPECT_EQ(month.queryParam("date_to"), localDayText(platform::DateTime::now()));
  app.tester.tap(byTooltip("Export CSV"));
  // Only the start of the name is matched, because a file left by an earlier run gives the new one
  // another name.
  app.waitForContaining("Saved profit-and-loss");
  // This month is still selected here, yet the export asks for the report without dates.
  EXPECT_TRUE(
      app.server.requestsTo("GET", "/api/v1/accounting/reports/profit-and-loss/export").at(0).queryParams.empty());
}

TEST_F(ReportPagesTest, AFailedReportOffersARetry) {
  for (const char* route : {"/accounting/profit-and-loss", "/accounting/balance-sheet", "/accounting/trial-balance",
                            "/accounting/general-ledger", "/accounting/cash-flow", "/accounting/sales-by-category",
                            "/accounting/tax-summary"}) {
    // Set anew for each route and used up by the page's first load, so the retry gets a normal
    // answer.
    app.server.failNext(1, 500);
    open(route);
    app.waitFor("Try Again");
    app.tester.tap(byText("Try Again"));
    settle();
    // The error view has to give way once the retry succeeds, even where the report has no rows to
    // show.
    EXPECT_FALSE(app.tester.exists(byText("Try Again"))) << route;
    app.router().pop();
    settle();
  }
}

}  // namespace
}  // namespace hub::accounting::testing
