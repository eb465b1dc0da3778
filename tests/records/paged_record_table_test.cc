// The body shared by the record tables: pager, layouts by window width and
// the way back from an empty page.

#include <gtest/gtest.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/testing/tester.h"
#include "features/farm_records/presentation/widgets/paged_record_table.h"

namespace hub::farm_records {
namespace {

using namespace engine;
// A row of the table: one count.
struct Counted {
  int n = 0;
};

// Holds what the widget is given and a log of what it asks for. The callbacks only add to the log,
// so a tap on Next leaves page and records as they were.
struct Table {
  std::vector<Counted> records;
  std::int64_t total = 0;
  int page = 1;
  std::vector<int> pagesAsked;
  std::vector<std::string> sortsAsked;
};

class TableView final : public StatelessComponent {
 public:
  explicit TableView(Table* table) : table(table) {}
  // Borrowed from the test, which reads the logs from it after the taps.
  Table* table;
  Node build(BuildContext& context) const override {
    // The callbacks capture this local pointer and not the component, so they do not depend on the
    // component object still being there when they run.
    Table* t = table;
    return Scaffold({.body = pagedRecordTable(
                         context, PagedRecordTableProps<Counted>{
                                      .records = &t->records,
                                      .total = t->total,
                                      .page = t->page,
                                      .columns = {{.label = "Collected",
                                                   .key = "n",
                                                   .cell = [](const Counted& r) { return std::to_string(r.n); }}},
                                      .onSort = [t](const std::string& key) { t->sortsAsked.push_back(key); },
                                      .card = [](const Counted& r) { return Text("card " + std::to_string(r.n)); },
                                      .wideHeader = Text("summary"),
                                      .empty = {.icon = "egg", .title = "No records", .onAdd = [] {}},
                                      .onPage = [t](int page) { t->pagesAsked.push_back(page); }})});
  }
};

// Counts from 0, so rows(2) gives 0 and 1, and "card 1" is the second row.
std::vector<Counted> rows(int n) {
  std::vector<Counted> r;
  for (int i = 0; i < n; ++i) r.push_back({i});
  return r;
}

// Mounts a fresh view, so one tester can show a second Table after the first.
void show(Tester& tester, Table& table) {
  const auto& themes = theme::AppTheme::defaultTheme();
  tester.mount(theme::themed(themes.lightTheme, make<TableView>(&table)));
  tester.pumpUntilSettled();
}

// Only three rows are supplied in these cases, so the pager has to follow the total and not the
// number of rows.
TEST(PagedRecordTable, ThePagerShowsFromTwentyOneRecordsAndStepsWithinTheTotal) {
  struct Case {
    std::int64_t total;
    int page;
    bool pager, previous, next;
  };
  // 20 records fill one page exactly and need no pager. 21 gives a first and a last page, and page
  // 2 of 41 is a middle page with both directions open.
  for (const Case& c : {Case{20, 1, false, false, false}, Case{21, 1, true, false, true},
                        Case{21, 2, true, true, false}, Case{41, 2, true, true, true}}) {
    SCOPED_TRACE(std::to_string(c.total) + " on page " + std::to_string(c.page));
    Tester tester;
    Table table{.records = rows(3), .total = c.total, .page = c.page};
    show(tester, table);
    EXPECT_EQ(tester.exists(byText("Next")), c.pager);
    if (!c.pager) continue;
    // Rounds up to whole pages of 20: (21 + 19) / 20 is 2 and (41 + 19) / 20 is 3.
    tester.expectText("Page " + std::to_string(c.page) + " of " + std::to_string((c.total + 19) / 20));
    EXPECT_EQ(tester.isEnabled(byText("Previous")), c.previous);
    EXPECT_EQ(tester.isEnabled(byText("Next")), c.next);
    if (c.next) {
      tester.tap(byText("Next"));
      EXPECT_EQ(table.pagesAsked, std::vector<int>{c.page + 1});
    }
  }
}

TEST(PagedRecordTable, WideWindowsShowTheTableAndNarrowOnesCards) {
  Table table{.records = rows(2), .total = 2};
  // 600 is the narrowest window that gets the table; the one of 599 below gets cards.
  Tester wide({600, 800});
  show(wide, table);
  wide.expectText("summary");
  wide.expectText("Collected");
  wide.expectNoText("card 1");
  // The sort callback receives the column's key "n", not the label that was tapped.
  wide.tap(byText("Collected"));
  EXPECT_EQ(table.sortsAsked, std::vector<std::string>{"n"});

  Tester narrow({599, 800});
  show(narrow, table);
  narrow.expectText("card 1");
  // The summary belongs to the wide layout only, and the sortable column header goes with it.
  narrow.expectNoText("summary");
  narrow.expectNoText("Collected");
}

TEST(PagedRecordTable, AnEmptyPageBehindALargeTotalOffersTheLastPage) {
  Tester tester;
  // 45 records make three pages, so page 5 lies past the end, as can happen when records are
  // deleted.
  Table table{.records = {}, .total = 45, .page = 5};
  show(tester, table);
  tester.expectText("No records");
  tester.expectText("Add Record");
  // The pager is hidden on an empty page, which leaves the button below as the way back.
  tester.expectNoText("Next");
  tester.tap(byText("Go to last page"));
  EXPECT_EQ(table.pagesAsked, std::vector<int>{3});

  // A first page that is empty has nowhere to go back to.
  Table first{.records = {}, .total = 45, .page = 1};
  show(tester, first);
  tester.expectNoText("Go to last page");
}

}  // namespace
}  // namespace hub::farm_records
