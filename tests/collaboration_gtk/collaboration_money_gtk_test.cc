// The Contrib, Sales and Profit tabs in a real window, empty and filled,
// light and dark, and each money dialog showing a field's message.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "engine/ui/element.h"
#include "features/collaboration/presentation/pages/collaboration_detail_page.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"
#include "features/collaboration/presentation/widgets/manual_distribution_dialog.h"
#include "tests/collaboration/collaboration_backend.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::collaboration::money_shots {

using nlohmann::json;
using testing::kViewer;

// Takes the collaboration detail page through its money tabs and dialogs in a GTK window and saves
// each state in both themes. The fixture serves one collaboration without money records and one
// with contributions, sales, expenses, payouts and a profit preview. Tabs are switched through the
// engine's element tree, while buttons and entries are worked through the GTK widgets, so both
// trees of the same window are used. A step waits for a label before the next one acts, because
// pages and dialogs appear asynchronously. These constants are tab positions handed to selectIndex
// and must follow the order of the page's tab bar.
constexpr int kContrib = 1, kSales = 3, kProfit = 4;

// Searches depth first and returns the first tab bar, or null when the tree has none.
engine::PrimitiveElement* tabBar(engine::Element& root) {
  engine::PrimitiveElement* found = nullptr;
  // A std::function rather than auto, so that the lambda can name itself and recurse through
  // forEachChild.
  std::function<void(engine::Element&)> visit = [&](engine::Element& e) {
    // forEachChild can't be stopped from here, so once a bar is found the remaining siblings
    // return at once.
    if (found) return;
    auto* p = dynamic_cast<engine::PrimitiveElement*>(&e);
    if (p && p->primitiveKind() == engine::PrimitiveKind::TabBar) {
      found = p;
      return;
    }
    e.forEachChild(visit);
  };
  visit(root);
  return found;
}

// The tab must already be reachable, which is why callers have shoot wait for "Members" first. The
// ready text should belong to the chosen tab, or the wait would pass on the old one.
void showTab(gtk_tests::Window& w, int index, const std::string& ready) {
  auto* bar = tabBar(*w.host().tree().rootElement());
  ASSERT_NE(bar, nullptr);
  bar->selectIndex(index);
  gtk_tests::waitForLabel(w, ready);
}

// The last mapped push button named `name`: a dialog's, over the page's.
void pressLast(gtk_tests::Window& w, const std::string& name) {
  // While a dialog is open, the page and the dialog can both have a button of the same name, such
  // as "Add". The search covers the whole window, and taking the last match relies on the dialog
  // coming after the page in widget order.
  auto buttons = gtk_tests::findWidgets(w.window(), [&](GtkWidget* g) {
    if (!GTK_IS_BUTTON(g) || !gtk_widget_get_mapped(g)) return false;
    const char* n = atk_object_get_name(gtk_widget_get_accessible(g));
    return n && name == n;
  });
  // Must come before back(), which is undefined on an empty vector.
  ASSERT_FALSE(buttons.empty()) << name;
  ASSERT_TRUE(gtk_tests::pressAccessibly(buttons.back())) << name;
  // Several rounds give a dialog time to open, or a message to appear, before the caller looks.
  for (int i = 0; i < 10; ++i) w.settle();
}

// Fills entries by position, not by name, so the texts must follow the order of the mapped entries
// in the window. Entries beyond the given texts keep what they hold.
void setEntries(gtk_tests::Window& w, const std::vector<std::string>& texts) {
  auto entries =
      gtk_tests::findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g) && gtk_widget_get_mapped(g); });
  // Keeps the index below within range; too few entries fail the test instead.
  ASSERT_GE(entries.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) gtk_entry_set_text(GTK_ENTRY(entries[i]), texts[i].c_str());
  w.settle();
}

class CollaborationMoneyGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    backend->add(1, "Empty pool");
    // add returns a reference to the stored JSON, so the mode set through it below is what the
    // backend serves.
    json& filled = backend->add(5, "Layer flock of the lakeshore cooperative", kViewer,
                                {{{"user_id", 2}, {"status", "accepted"}, {"full_name", "Chikondi Banda"}},
                                 {{"user_id", 3}, {"status", "accepted"}, {"full_name", "Thoko"}}});
    filled["distribution_mode"] = "manual";
    // Keys are path endings under collaboration 5. The contributions mix amounts as text and as
    // numbers, and times in UTC, with an offset and as a bare date; the third has no member_name.
    // They sit under "items", while the sales, expenses and payouts are plain arrays, so both
    // shapes get read.
    auto& lists = backend->lists[5];
    lists["/contributions"] = {{"items", json::array({{{"id", 1},
                                                       {"member_name", "Chikondi Banda"},
                                                       {"contribution_type", "feed"},
                                                       {"value_amount", "125000"},
                                                       {"contributed_at", "2025-01-05T08:00:00Z"}},
                                                      {{"id", 2},
                                                       {"member_name", "Thoko"},
                                                       {"contribution_type", "eggs"},
                                                       {"value_amount", 48250.5},
                                                       {"contributed_at", "2025-02-11T09:30:00+02:00"}},
                                                      {{"id", 3},
                                                       {"contribution_type", "money"},
                                                       {"value_amount", "300000"},
                                                       {"contributed_at", "2025-03-01"}}})}};
    // The second sale has no description and a numeric revenue, so the tab must cope with both.
    lists["/sales"] = json::array({{{"id", 4},
                                    {"description", "Eggs to the market, 120 trays"},
                                    {"total_revenue", "540000"},
                                    {"sold_at", "2025-03-20T10:00:00Z"}},
                                   {{"id", 5}, {"total_revenue", 86000}, {"sold_at", "2025-04-02T10:00:00Z"}}});
    // The second expense has no date, and its amount is text with decimals.
    lists["/expenses"] = json::array({{{"expense_type", "Feed"}, {"amount", 210000}, {"incurred_at", "2025-03-02"}},
                                      {{"expense_type", "Transport"}, {"amount", "18500.75"}}});
    lists["/payouts"] =
        json::array({{{"member_name", "Chikondi Banda"}, {"amount", 150000}, {"paid_at", "2025-04-10T12:00:00Z"}}});
    // The totals agree with the lists above: 540000 + 86000 = 626000 revenue, 210000 + 18500.75 =
    // 228500.75 expenses, and 397499.25 between them. The three profit shares add up to that net
    // figure. Thoko's paid_total of 180756.92 is 48250.5 returned plus 132506.42 profit, hence
    // is_fully_paid; the last share leaves paid_total out. Change these numbers together.
    lists["/profit/preview"] = {{"total_revenue", 626000},
                                {"total_expenses", 228500.75},
                                {"total_contributions", 473250.5},
                                {"net_profit", 397499.25},
                                {"distribution_mode", "manual"},
                                {"shares", json::array({{{"member_name", "Chikondi Banda"},
                                                         {"contribution_percent", 50},
                                                         {"return_to_contributor", 125000},
                                                         {"profit_share", 198749.63},
                                                         {"paid_total", 150000}},
                                                        {{"member_name", "Thoko"},
                                                         {"contribution_percent", 33.335},
                                                         {"return_to_contributor", 48250.5},
                                                         {"profit_share", 132506.42},
                                                         {"paid_total", 180756.92},
                                                         {"is_fully_paid", true}},
                                                        {{"member_name", "Owner 1"},
                                                         {"contribution_percent", 16.665},
                                                         {"return_to_contributor", 300000},
                                                         {"profit_share", 66243.2}}})}};
  }

  void shoot(const std::string& location, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act) {
    // act runs once per theme on the same app and backend, so it must be repeatable: a step that
    // stored a record would alter the dark shot.
    for (const bool dark : {false, true})
      gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), location,
                            {.name = name, .dark = dark, .ready = ready, .act = act});
  }

  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  // Needs app to be constructed already, so it stays below it.
  std::shared_ptr<testing::CollaborationBackendState> backend = testing::serveCollaborations(app);
};

TEST_F(CollaborationMoneyGtk, TheThreeTabsEmptyAndFilled) {
  // Two collaborations by three tabs by two themes gives twelve shots, with names such as
  // collaboration_sales_empty.
  for (const auto& [id, name] : {std::pair{1, "empty"}, std::pair{5, "filled"}}) {
    const std::string at = "/collaborations/" + std::to_string(id);
    shoot(at, std::string("collaboration_contrib_") + name, "Members",
          [](gtk_tests::Window& w) { showTab(w, kContrib, "Total contributions"); });
    shoot(at, std::string("collaboration_sales_") + name, "Members",
          [](gtk_tests::Window& w) { showTab(w, kSales, "Revenue"); });
    shoot(at, std::string("collaboration_profit_") + name, "Members",
          [](gtk_tests::Window& w) { showTab(w, kProfit, "Net profit (to distribute)"); });
  }
}

TEST_F(CollaborationMoneyGtk, EachDialogWithAFieldMessage) {
  const std::string at = "/collaborations/5";
  shoot(at, "collaboration_contribution_dialog", "Members", [](gtk_tests::Window& w) {
    showTab(w, kContrib, "Total contributions");
    // The first press opens the dialog from the page. The same call after the entries are filled
    // reaches the dialog's own "Add", by then the last one.
    pressLast(w, "Add");
    gtk_tests::waitForLabel(w, "Add Contribution");
    setEntries(w, {"12a", "trays", "1,500"});
    pressLast(w, "Add");
    gtk_tests::waitForLabel(w, "Enter the amount as a number, for example 1500.50");
  });
  shoot(at, "collaboration_sale_dialog", "Members", [](gtk_tests::Window& w) {
    showTab(w, kSales, "Revenue");
    pressLast(w, "Sale");
    gtk_tests::waitForLabel(w, "Record Sale");
    // The description is left blank and the revenue is 0; the awaited message is the one for the
    // description.
    setEntries(w, {"", "0"});
    pressLast(w, "Save");
    gtk_tests::waitForLabel(w, "Enter a description");
  });
  shoot(at, "collaboration_expense_dialog", "Members", [](gtk_tests::Window& w) {
    showTab(w, kSales, "Revenue");
    pressLast(w, "Expense");
    gtk_tests::waitForLabel(w, "Record Expense");
    // Saved untouched, so the message comes from the form's initial state.
    pressLast(w, "Save");
    gtk_tests::waitForLabel(w, "Enter an expense type");
  });
  shoot(at, "collaboration_payout_dialog", "Members", [](gtk_tests::Window& w) {
    showTab(w, kProfit, "Net profit (to distribute)");
    pressLast(w, "Record payout");
    gtk_tests::waitForLabel(w, "Record Payout");
    // A thousands comma is refused as not a number, even though the value would be clear to a
    // reader.
    setEntries(w, {"2,000"});
    pressLast(w, "Save");
    gtk_tests::waitForLabel(w, "Enter the amount as a number, for example 1500.50");
  });
  // Bound outside the lambda because app is a fixture member; the lambda then captures just this
  // reference, which outlives the shots.
  auto& container = app.container();
  shoot(at, "collaboration_manual_dialog", "Members", [&container](gtk_tests::Window& w) {
    // Opened over the page as the Members tab's "Set manual percentages" does.
    engine::Element* page = nullptr;
    std::function<void(engine::Element&)> visit = [&](engine::Element& e) {
      // Matches on the node's type, as an element doesn't carry the page class itself. The first
      // match is kept, and its element serves as the context the dialog opens from.
      if (!page && dynamic_cast<const CollaborationDetailPage*>(e.node().get())) page = &e;
      e.forEachChild(visit);
    };
    visit(*w.host().tree().rootElement());
    ASSERT_NE(page, nullptr);
    auto& detail = container.notifier(collaborationDetailProvider(5));
    // The state holds a value only after the page has loaded, which the wait for "Members"
    // provides. The collaboration is copied, so later state changes don't affect what the dialog
    // was given.
    const Collaboration shown = detail.state().value()->collaboration;
    // Detached because the test has to go on and fill in the dialog while it is still open.
    engine::detach(showManualDistributionDialog(*page, detail, shown));
    gtk_tests::waitForLabel(w, "Manual distribution (%)");
    // 30 + 30 with a blank third field gives the 60 in the awaited message, so a blank counts as
    // nothing and isn't reported as a bad number.
    setEntries(w, {"30", "30", ""});
    pressLast(w, "Save");
    gtk_tests::waitForLabel(w, "Percentages add up to 60; they must add up to 100");
  });
}

}  // namespace hub::collaboration::money_shots
