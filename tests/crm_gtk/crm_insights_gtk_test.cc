// The broadcast, lead import and CRM analytics pages in a real window, light
// and dark, on the fake CRM back end: screenshots of each page's states.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <fstream>

#include "engine/embed/messenger.h"
#include "tests/crm/crm_backend.h"
#include "tests/crm/crm_page_routes.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::crm {
namespace {

using nlohmann::json;

// Finds the button by name and emits its clicked signal directly, so no pointer position is
// involved. A missing button ends only this helper: the ASSERT returns from press, and the calling
// test goes on to its next wait.
void press(gtk_tests::Window& w, const std::string& name) {
  GtkWidget* button = gtk_tests::findPushButton(w.window(), name);
  ASSERT_TRUE(button) << name;
  gtk_button_clicked(GTK_BUTTON(button));
  w.settle();
}

void typeMessage(gtk_tests::Window& w, const std::string& text) {
  // A text view wins over an entry, so on a page that has both the text goes into the first text
  // view. The length -1 makes GTK read up to the terminating NUL.
  if (GtkWidget* view = gtk_tests::findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_TEXT_VIEW(g); })) {
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(), -1);
  } else {
    GtkWidget* entry = gtk_tests::findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
    ASSERT_TRUE(entry);
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
  }
  w.settle();
}

class CrmInsightsGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    backend->tags = {{{"id", 1}, {"name", "layers"}}, {{"id", 2}, {"name", "broilers"}}, {{"id", 3}, {"name", "vip"}}};
    // The leads sit in four different stages. Two share the source "market day", one has "radio"
    // and the last has none, so a grouping by source has both a repeated and a missing value to
    // deal with.
    backend->addLead({{"name", "Ama Banda"},
                      {"contact_phone", "+265 999 100 001"},
                      {"stage", "quoted"},
                      {"estimated_value", 45000},
                      {"hours_in_stage", 36.5},
                      {"source", "market day"},
                      {"created_at", "2025-03-04T08:00:00Z"}});
    backend->addLead({{"name", "Kofi Phiri"},
                      {"contact_email", "kofi@farm.mw"},
                      {"stage", "won"},
                      {"source", "radio"},
                      {"created_at", "2025-04-11T08:00:00Z"}});
    backend->addLead({{"name", "Thoko"},
                      {"stage", "negotiating"},
                      {"estimated_value", 12500},
                      {"hours_in_stage", 2},
                      {"source", "market day"},
                      {"created_at", "2025-04-20T08:00:00Z"}});
    backend->addLead({{"name", "Lusungu"}, {"stage", "lost"}, {"created_at", "2025-05-02T08:00:00Z"}});
    backend->clients.push_back({{"name", "Chikondi"}, {"user_id", 7}});
    app.server.onJson("GET", "/api/v1/marketplace/products",
                      {{"items", {{{"id", 31}, {"name", "Tray of eggs"}}, {{"id", 32}, {"name", "Point of lay"}}}}});
  }
  // Each call builds a new route table and leaves the fixture's app and backend as they are, so
  // state set before one shot is still there for the next.
  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    gtk_tests::shootRoute(app, testing::crmPageRoutes(), location,
                          {.name = name, .dark = dark, .ready = ready, .act = act});
  }
  std::string file(const std::string& name, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned. Binary mode keeps the line ends as the caller wrote them.
    const std::string path = gtk_tests::scratchPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The order of these members matters. serveCrm needs a constructed app, and the selector's
  // handler reads picks through this, so picks is declared before the selector and destroyed after
  // it.
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::CrmBackendState> backend = testing::serveCrm(app);
  std::vector<json> picks;
  engine::Messenger::ScopedHandler selector{"quorvel_hub/file_selector",
                                            [this](engine::MethodCall) -> engine::Task<json> {
                                              // Picks are handed out first in, first out. With one
                                              // queued array of one path, the first request gets
                                              // that array and the next gets a null json.
                                              if (picks.empty()) co_return json();
                                              json next = picks.front();
                                              picks.erase(picks.begin());
                                              co_return next;
                                            }};
};

TEST_F(CrmInsightsGtk, BroadcastWithoutAndWithItsPreview) {
  for (bool dark : {false, true}) {
    // The light round leaves a broadcast time behind, so it is cleared here; otherwise the dark
    // idle shot would start from a broadcast just sent.
    backend->lastBroadcast.reset();
    shoot("/crm/broadcast", dark, "crm_broadcast_idle", "Filter by product (optional)");
    // Puts the last broadcast inside the 24 hours that the label awaited below speaks of.
    backend->lastBroadcast = std::chrono::system_clock::now();
    shoot("/crm/broadcast", dark, "crm_broadcast_preview", "Filter by product (optional)", [&](gtk_tests::Window& w) {
      typeMessage(w, "Fresh trays of eggs every Friday at the farm gate.");
      gtk_tests::waitForLabel(w, "Rate limit: one broadcast per 24 hours");
    });
  }
}

TEST_F(CrmInsightsGtk, ImportIdleWithAPreviewAndWithARefusedFile) {
  // Of the five rows under the header, Ama, Kofi and Mphatso have a name and a full phone number.
  // The row ",12," has no name and a two-digit phone, and Thoko has no phone and an address
  // without an @. That gives the "3 of 5 rows valid" awaited below.
  const std::string good = file("leads.csv",
                                "name,phone,email\nAma Banda,+265 999 100 001,\nKofi Phiri,+265 999 100 002,\n"
                                ",12,\nThoko,,thoko-at-farm\nMphatso,+265 999 100 005,\n");
  // The header says "nam", so the file has no "name" column.
  const std::string bad = file("contacts.csv", "nam,phone\nAma,0999\n");
  for (bool dark : {false, true}) {
    shoot("/crm/import", dark, "crm_import_idle", "Choose CSV file");
    shoot("/crm/import", dark, "crm_import_preview", "Choose CSV file", [&](gtk_tests::Window& w) {
      // The pick has to be queued before the press, because the handler takes it when the page
      // asks for a file; with an empty queue the page would get null.
      picks.push_back(json::array({good}));
      press(w, "Choose CSV file");
      gtk_tests::waitForLabel(w, "3 of 5 rows valid");
    });
    shoot("/crm/import", dark, "crm_import_refused", "Choose CSV file", [&](gtk_tests::Window& w) {
      picks.push_back(json::array({bad}));
      press(w, "Choose CSV file");
      gtk_tests::waitForLabel(w, "Choose CSV file");
      w.settle();
    });
  }
}

TEST_F(CrmInsightsGtk, AnalyticsWithFiguresAndWithEmptyCharts) {
  for (bool dark : {false, true}) {
    // Registered inside the loop because the light round ends with the empty reply on this same
    // path; the dark round has to put the computed figures back first.
    app.server.on("GET", "/api/v1/crm/analytics", [this](const testsupport::RecordedRequest&) {
      return testsupport::Reply::json(testing::crmAnalytics(*backend));
    });
    shoot("/crm/analytics", dark, "crm_analytics_figures", "By source");
    // The charts, further down.
    shoot("/crm/analytics", dark, "crm_analytics_charts", "By source", [](gtk_tests::Window& w) {
      for (GtkWidget* scroller :
           gtk_tests::findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_SCROLLED_WINDOW(g); })) {
        GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
        // The largest value an adjustment can take is upper minus page size: content 1400 high in
        // a view of 720 scrolls to 680. Where the content fits, the two are equal and the value
        // stays 0.
        gtk_adjustment_set_value(v, gtk_adjustment_get_upper(v) - gtk_adjustment_get_page_size(v));
      }
      w.settle();
    });
    // Takes over the path from the handler above with two zero counts and no funnel or source data
    // at all, which is what brings up "No funnel data".
    app.server.onJson("GET", "/api/v1/crm/analytics", {{"won_count", 0}, {"lost_count", 0}});
    shoot("/crm/analytics", dark, "crm_analytics_empty", "No funnel data");
  }
}

}  // namespace
}  // namespace hub::crm
