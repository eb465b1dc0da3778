// The opening balance, imports, reconciliation, settings, fiscal periods and
// audit log pages in a real window, light and dark, against the fake back
// end: screenshots, with the errors by line, a preview, selections and the
// new-session dialog.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "features/accounting/accounting_routes.h"
#include "tests/accounting/accounting_fixture.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::accounting {
namespace {

using namespace engine;
using testing::json;

// Holds the data for three tests: journal entries to match, two reconciliation sessions, two
// fiscal years and a short audit trail. A fresh fixture is built for each test, so what one test
// changes doesn't reach the next.
class BooksToolsGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    books.serve(app.server);
    // Added to the accounts the fake books already hold, not put in their place.
    books.accounts.push_back({{"id", 4}, {"code", "1100"}, {"name", "Bank — Standard"}, {"account_type", "asset"}});
    for (int i = 1; i <= 12; ++i) {
      char number[16];
      // "JE-0012" takes 7 characters and a terminator, well within the 16 bytes; snprintf would
      // cut a longer text rather than overrun the buffer.
      std::snprintf(number, sizeof number, "JE-%04d", i);
      // The day is a single digit after a fixed "0", and 1 + i % 9 keeps it between 1 and 9: entry
      // 8 falls on the 9th, entry 9 on the 1st and entry 12 on the 4th. Odd entries get the egg
      // memo, even ones the feed memo.
      books.entries.push_back({{"id", 500 + i},
                               {"entry_number", number},
                               {"entry_date", "2026-01-0" + std::to_string(1 + i % 9)},
                               {"memo", i % 2 ? "Egg sales to Lilongwe market" : "Layer mash, 50 kg bags"},
                               {"status", "posted"}});
    }
    books.reconciliations = json::parse(R"([
      {"id": 7, "statement_end_date": "2026-01-31", "status": "open", "ending_balance": 1500.0},
      {"id": 8, "statement_end_date": "2026-02-28", "status": "reconciled", "ending_balance": 98250.75}])");
    books.settings = {{"auto_post_on_settlement", true}, {"revenue_recognition", "on_delivery"}};
    books.fiscalYears = json::array({testing::Books::fiscalYear(2026, 90), testing::Books::fiscalYear(2025, 91)});
    // Index 1 is 2025, so its first three periods are closed while the rest keep the status they
    // were built with. The expanded shot then shows both kinds of period.
    for (int m = 0; m < 3; ++m) books.fiscalYears[1]["periods"][m]["status"] = "closed";
    books.auditTime = "2026-01-15T09:30:00Z";
    books.audit("create", "invoice", 42);
    books.audit("update", "settings", 1);
    // 503 is the id given above to JE-0003 (500 + 3), so this audit row points at an entry that
    // exists.
    books.audit("create", "journal_entry", 503);
  }

  testsupport::AppHarness app{"farmer"};
  testing::Books books;

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    gtk_tests::shootRoute(app, accountingRoutes(), location, {.name = name, .dark = dark, .ready = ready, .act = act});
  }
};

// Runs the window through a fixed number of frames, for changes that have no label to wait for.
void settleFor(gtk_tests::Window& w, int frames = 10) {
  for (int i = 0; i < frames; ++i) w.settle();
}

// Works through the accessible press action, as assistive technology would. The name is added to
// each failure message because many shots share this helper. A failure returns from here only, and
// the calling action continues.
void press(gtk_tests::Window& w, const std::string& name) {
  GtkWidget* button = gtk_tests::findPushButton(w.window(), name);
  ASSERT_TRUE(button) << name;
  ASSERT_TRUE(gtk_tests::pressAccessibly(button)) << name;
  settleFor(w);
}

// An expandable row: a list item, named after the texts it shows.
void pressRow(gtk_tests::Window& w, const std::string& name) {
  // The role check keeps out buttons and labels whose names start the same way. A prefix is
  // compared because the row's name also carries the other texts it shows.
  GtkWidget* row = gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    AtkObject* a = gtk_widget_get_mapped(g) ? gtk_widget_get_accessible(g) : nullptr;
    const char* n = a && atk_object_get_role(a) == ATK_ROLE_LIST_ITEM ? atk_object_get_name(a) : nullptr;
    return n && std::string(n).rfind(name, 0) == 0;
  });
  ASSERT_TRUE(row) << name;
  ASSERT_TRUE(gtk_tests::pressAccessibly(row)) << name;
  settleFor(w);
}

void pasteText(gtk_tests::Window& w, const char* text) {
  // Takes the first text view in the window, so it suits pages with a single paste area.
  GtkWidget* view = gtk_tests::findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_TEXT_VIEW(g); });
  ASSERT_TRUE(view);
  // Replaces the whole text, including any sample already there. The length -1 tells GTK that the
  // string is null-terminated.
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text, -1);
  settleFor(w);
}

TEST_F(BooksToolsGtk, OpeningBalanceAndImportsInBothThemes) {
  for (bool dark : {false, true}) {
    shoot("/accounting/opening-balance", dark, "opening_balance_refused", "Post opening balance",
          [](gtk_tests::Window& w) {
            // Nothing has been filled in, so the press must bring up the message for a missing
            // field instead of posting.
            press(w, "Post opening balance");
            gtk_tests::waitForLabel(w, "Enter the debit account ID");
          });
    shoot("/accounting/journal/bulk", dark, "bulk_import_errors", "CSV format", [](gtk_tests::Window& w) {
      // Each line breaks in its own way: the first is a field short, the second has x as an
      // account, and the third has 0 in the amount's place, which is the error awaited below.
      // There is no heading row, so counting starts at the data.
      pasteText(w,
                "2026-01-01,Cash,1,1000\n2026-01-01,Cash,x,1000,2\n2026-01-01,Opening equity,2,0,1000\n"
                "2026-01-01,Opening cash,1,1000,2\n");
      press(w, "Import entries");
      gtk_tests::waitForLabel(w, "Line 3 has an amount that is not a number above 0");
    });
    shoot("/accounting/bank-import", dark, "bank_import_errors", "Bank CSV import", [](gtk_tests::Window& w) {
      pasteText(w,
                "date,description,amount\n2026-01-01,Cash sale,12 500\n2026-01-02,\"Feed, maize\",abc\n"
                "2026-01-03,Transport,-300\n");
      press(w, "Validate & preview");
      gtk_tests::waitForLabel(w, "Line 3 has an amount that is not a number");
    });
    // Forty bad lines: five listed and "and 35 more", the buttons still in the window.
    std::string manyBad;
    // Forty identical bad lines with five listed leave the 35 that the summary names.
    for (int i = 0; i < 40; ++i) manyBad += "2026-01-01,Cash,x,1000,2\n";
    // The lambda holds its own copy of the text, so the pointer passed to pasteText stays valid
    // for the whole call.
    shoot("/accounting/journal/bulk", dark, "bulk_import_many_errors", "CSV format", [manyBad](gtk_tests::Window& w) {
      pasteText(w, manyBad.c_str());
      press(w, "Import entries");
      gtk_tests::waitForLabel(w, "and 35 more");
    });
    std::string manyBadRows = "date,description,amount\n";
    for (int i = 0; i < 40; ++i) manyBadRows += "2026-01-01,Sale,x\n";
    shoot("/accounting/bank-import", dark, "bank_import_many_errors", "Bank CSV import",
          [manyBadRows](gtk_tests::Window& w) {
            pasteText(w, manyBadRows.c_str());
            press(w, "Validate & preview");
            gtk_tests::waitForLabel(w, "and 35 more");
          });
    // Nothing is pasted here: the preview comes from the text the page opens with.
    shoot("/accounting/bank-import", dark, "bank_import_preview", "Bank CSV import", [](gtk_tests::Window& w) {
      press(w, "Validate & preview");
      gtk_tests::waitForLabel(w, "Commit import");
    });
  }
}

TEST_F(BooksToolsGtk, ReconciliationInBothThemes) {
  for (bool dark : {false, true}) {
    shoot("/accounting/reconciliation", dark, "reconciliation_selected", "Rec #7 · 2026-01-31",
          [](gtk_tests::Window& w) {
            // The session's label marks the page as ready, but the entries can arrive later, so
            // the entry is awaited before anything is pressed.
            gtk_tests::waitForLabel(w, "JE-0003");
            press(w, "Rec #7 · 2026-01-31");
            press(w, "JE-0003");
            gtk_tests::waitForLabel(w, "Selected");
          });
    // The end of the list, clear of the floating button.
    shoot("/accounting/reconciliation", dark, "reconciliation_match", "Rec #7 · 2026-01-31", [](gtk_tests::Window& w) {
      // JE-0010 lies far down the list of twelve. The session is chosen first, then the entry, and
      // the scroll comes last so that the picture shows the end of the list in its selected state.
      gtk_tests::waitForLabel(w, "JE-0010");
      press(w, "Rec #7 · 2026-01-31");
      press(w, "JE-0010");
      gtk_tests::scrollToEnd(w);
    });
    shoot("/accounting/reconciliation", dark, "reconciliation_dialog", "Rec #7 · 2026-01-31", [](gtk_tests::Window& w) {
      press(w, "New reconciliation");
      gtk_tests::waitForLabel(w, "Statement end date");
    });
  }
}

TEST_F(BooksToolsGtk, SettingsFiscalPeriodsAndAuditLogInBothThemes) {
  for (bool dark : {false, true}) {
    shoot("/accounting/settings", dark, "accounting_settings", "Automation");
    shoot("/accounting/fiscal", dark, "fiscal_periods", "FY 2026");
    // The year's row must be opened first; the month label awaited afterwards shows that its
    // periods are on screen.
    shoot("/accounting/fiscal", dark, "fiscal_periods_expanded", "FY 2025", [](gtk_tests::Window& w) {
      pressRow(w, "FY 2025");
      gtk_tests::waitForLabel(w, "March 2025");
    });
    shoot("/accounting/audit", dark, "audit_log", "create · invoice");
  }
  // The years are copied, taken away for the empty page and put back. This comes after the loop
  // because the shots there need them.
  const json years = books.fiscalYears;
  books.fiscalYears = json::array();
  for (bool dark : {false, true}) shoot("/accounting/fiscal", dark, "fiscal_periods_empty", "No fiscal year");
  books.fiscalYears = years;
}

}  // namespace
}  // namespace hub::accounting
