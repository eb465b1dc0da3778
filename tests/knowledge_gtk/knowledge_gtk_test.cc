// The knowledge pages in a real window, light and dark: the list filtered by
// a category in discover mode, the ask form with its health notice, a
// high-risk question with an accepted response, the response sheet and the
// report dialog.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "features/knowledge/knowledge_routes.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/knowledge/knowledge_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::knowledge {
namespace {

using nlohmann::json;

// Settles several times, because one round may start work that needs another, such as a load whose
// answer rebuilds the page.
void settleFor(gtk_tests::Window& w) {
  for (int i = 0; i < 5; ++i) w.settle();
}

// Clicks the button named `name` (a label, or an icon button's tooltip).
void click(gtk_tests::Window& w, const std::string& name) {
  // When no button is found, ASSERT_TRUE returns from this helper only; the calling test goes on
  // with its next step.
  GtkWidget* button = gtk_tests::findPushButton(w.window(), name);
  ASSERT_TRUE(button) << name;
  gtk_button_clicked(GTK_BUTTON(button));
  settleFor(w);
}

// Clicks the last shown chip labelled `label` (a sheet's chip lies over the
// page's).
void clickChip(gtk_tests::Window& w, const std::string& label) {
  // A chip is a mapped button with the class "qh-chip" and the label inside it. The class keeps
  // out other buttons that contain the same words, and the mapped check keeps out widgets not on
  // the screen.
  const auto chips = gtk_tests::findWidgets(w.window(), [&](GtkWidget* g) {
    return GTK_IS_BUTTON(g) && gtk_widget_get_mapped(g) &&
           gtk_style_context_has_class(gtk_widget_get_style_context(g), "qh-chip") &&
           gtk_tests::findLabel(g, label) != nullptr;
  });
  ASSERT_FALSE(chips.empty()) << label;
  gtk_button_clicked(GTK_BUTTON(chips.back()));
  settleFor(w);
}

// Replaces the text of the first mapped entry or text view whose accessible name is exactly
// `label`, so "Title *" needs its star. An accessible name may be null, which is checked before
// the comparison.
void typeInto(gtk_tests::Window& w, const std::string& label, const std::string& text) {
  GtkWidget* field = gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    if (!(GTK_IS_ENTRY(g) || GTK_IS_TEXT_VIEW(g)) || !gtk_widget_get_mapped(g)) return false;
    const char* n = atk_object_get_name(gtk_widget_get_accessible(g));
    return n && label == n;
  });
  ASSERT_TRUE(field) << label;
  // The two kinds of field store text differently: an entry holds it itself, a text view in its
  // buffer. The length -1 tells GTK to read up to the terminating null.
  if (GTK_IS_ENTRY(field))
    gtk_entry_set_text(GTK_ENTRY(field), text.c_str());
  else
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(field)), text.c_str(), -1);
  settleFor(w);
}

// Fills the backend with the questions shown by the screenshots. Five short ones serve the list
// and one long one, with responses and a related question, serves the detail page. Tests adjust
// the data before they call shoot.
struct KnowledgeGtk : ::testing::Test {
  void SetUp() override {
    app.useRealClock();
    backend.serve(app);
    const char* categories[] = {"bird_health", "housing", "feed_management", "housing", "egg_production"};
    const char* statuses[] = {"resolved", "resolved", "open", "resolved", "pending"};
    // The ids run from 10 to 14 and the titles from 1 to 5. For i = 3 this gives question 13,
    // titled with 4: housing, resolved, high risk, 6 responses and 31 views.
    for (int i = 0; i < 5; ++i)
      backend.addQuestion(10 + i, std::string("Hens in the second house ") + std::to_string(i + 1) + " stopped laying",
                          {{"category", categories[i]},
                           {"status", statuses[i]},
                           {"risk_level", i == 3 ? "high" : "normal"},
                           {"author", {{"full_name", "Chikondi Banda"}}},
                           {"response_count", i * 2},
                           {"view_count", 10 + i * 7},
                           {"created_at", "2026-03-05T09:30:00Z"}});
    // Added last on purpose or not, its place matters: a test below reaches it as
    // questions.back().
    backend.addQuestion(3, "Birds gasping and sneezing after the rains",
                        {{"category", "bird_health"},
                         {"risk_level", "high"},
                         {"problem_description",
                          "Since the heavy rains about a dozen birds in the layer house sneeze, gasp and have watery "
                          "eyes. Two died last night."},
                         {"actions_tried", "Cleaned the drinkers and added vitamins to the water"},
                         {"observed_symptoms", "Swollen eyes, nasal discharge, less feed eaten"},
                         {"farm_context", {{"farm_name", "Green Valley"}, {"location", "Lilongwe"}}},
                         {"author", {{"full_name", "Chikondi Banda"}}},
                         {"created_at", "2026-03-05T09:30:00Z"}});
    // The first response has all the optional values and is the accepted one. The second leaves
    // out duration, score and reliability, so the page also shows a response with those missing.
    backend.responses[3] = {{{"id", 31},
                             {"action_taken", "Isolated the sick birds and improved the ventilation of the house"},
                             {"observed_outcome", "Sneezing stopped within a week, no more deaths"},
                             {"duration", "7 days"},
                             {"score", 4},
                             {"author_reliability_score", 86},
                             {"is_accepted", true},
                             {"author", {{"full_name", "Kofi Mensah"}}}},
                            {{"id", 32},
                             {"action_taken", "Called the vet, who gave an antibiotic in the water"},
                             {"observed_outcome", "Most birds recovered"},
                             {"author", {{"full_name", "Ama Owusu"}}}}};
    // The related entry carries the id and title of the third list question, i = 2.
    backend.related[3] = {{{"id", 12}, {"title", "Hens in the second house 3 stopped laying"}}};
  }

  // Takes the picture twice, light and then dark, under one name. `act` goes to both runs over the
  // same app and backend, so its steps must work a second time and should not change data that
  // they depend on.
  void shoot(const std::string& location, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    for (bool dark : {false, true})
      gtk_tests::shootRoute(app, knowledgeRoutes(), location, {.name = name, .dark = dark, .ready = ready, .act = act});
  }

  testsupport::AppHarness app{"farmer"};
  testsupport::KnowledgeBackend backend;
};

TEST_F(KnowledgeGtk, TheListInDiscoverModeWithACategory) {
  shoot("/knowledge", "knowledge_list_discover_housing", "Hens in the second house 1 stopped laying",
        [](gtk_tests::Window& w) {
          // Discover mode leaves the resolved questions, those titled 1, 2, 4 and 5 having the
          // statuses resolved, resolved, resolved and pending, and the housing filter then narrows
          // them to 2 and 4. Title 3 is open and about feed, so it must be gone. The wait for the
          // sheet's heading has to come before its chip is clicked.
          click(w, "Discover resolved knowledge");
          click(w, "Filter");
          gtk_tests::waitForLabel(w, "Filter by Category");
          clickChip(w, "Housing");
          click(w, "Apply");
          gtk_tests::waitForLabel(w, "Hens in the second house 4 stopped laying");
          EXPECT_FALSE(gtk_tests::findLabel(w.window(), "Hens in the second house 3 stopped laying"));
        });
}

TEST_F(KnowledgeGtk, TheAskFormWithTheHealthNotice) {
  shoot("/knowledge/ask", "knowledge_ask_bird_health", "Post Question", [](gtk_tests::Window& w) {
    // Choosing a health category brings up the notice. Waiting for its full text as the last step
    // puts it in the picture.
    clickChip(w, "Bird Health");
    typeInto(w, "Title *", "Birds gasping and sneezing after the rains");
    gtk_tests::waitForLabel(w,
                            "This category may involve animal health or biosecurity. Responses here are community "
                            "experience only — always consult a qualified veterinarian for medical decisions.");
  });
}

TEST_F(KnowledgeGtk, TheEndOfTheAskFormWithTheFarmPicker) {
  // Set before the form is opened, so the picker has one farm to offer when it loads its list.
  app.server.onJson("GET", "/api/v1/farmers/farms",
                    {{"items", json::array({{{"id", 4}, {"name", "Green Valley"}}})}, {"total", 1}});
  shoot("/knowledge/ask", "knowledge_ask_end", "Attach Farm Context (Optional)", gtk_tests::scrollToEnd);
  // The picker's menu opens at the picker, also on a scrolled form.
  shoot("/knowledge/ask", "knowledge_ask_farm_menu", "Attach Farm Context (Optional)", [](gtk_tests::Window& w) {
    gtk_tests::scrollToEnd(w);
    // "No farm" is what the picker reads while nothing is chosen, so it is found by that label
    // before the menu opens.
    GtkWidget* picker = gtk_tests::findWidget(w.window(), [](GtkWidget* g) {
      return GTK_IS_BUTTON(g) && gtk_widget_get_mapped(g) && gtk_tests::findLabel(g, "No farm") != nullptr;
    });
    ASSERT_TRUE(picker);
    gtk_button_clicked(GTK_BUTTON(picker));
    settleFor(w);
    gtk_tests::waitForLabel(w, "Green Valley");
    GtkWidget* item = nullptr;
    // The loop keeps the last match, as a menu's item comes after the page's own labels.
    for (GtkWidget* label : gtk_tests::findWidgets(w.window(), [](GtkWidget* g) {
           return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) &&
                  std::string(gtk_label_get_text(GTK_LABEL(g))) == "Green Valley";
         }))
      item = label;
    ASSERT_TRUE(item);
    int px = 0, py = 0, mx = 0, my = 0;
    // Both corners are translated into the window's coordinates, since positions within different
    // parents could not be compared.
    gtk_widget_translate_coordinates(picker, w.window(), 0, 0, &px, &py);
    gtk_widget_translate_coordinates(item, w.window(), 0, 0, &mx, &my);
    // The menu may lie a little beside the picker and further above or below it. With the picker
    // at x 100 and y 500, an item from x 20 to 180 and y 300 to 700 passes.
    EXPECT_NEAR(mx, px, 80) << "the menu opens at the picker";
    EXPECT_NEAR(my, py, 200) << "the menu opens at the picker";
  });
}

// The text waited for belongs to the accepted response, not to the question, so the picture is
// taken only once the responses have been loaded as well. The second picture shows the same page
// scrolled to its end.
TEST_F(KnowledgeGtk, AHighRiskQuestionWithAnAcceptedResponse) {
  const std::string ready = "Isolated the sick birds and improved the ventilation of the house";
  shoot("/knowledge/3", "knowledge_detail_high_risk", ready);
  shoot("/knowledge/3", "knowledge_detail_accepted_response", ready, gtk_tests::scrollToEnd);
}

TEST_F(KnowledgeGtk, TheResponseSheetAndTheReportDialog) {
  // back() is question 3 because SetUp adds it after the others. The change is made before the
  // page opens and holds for both pairs of pictures.
  backend.questions.back()["author_id"] = 99;  // someone else's, so the viewer may respond
  shoot("/knowledge/3", "knowledge_response_sheet", "Birds gasping and sneezing after the rains",
        [](gtk_tests::Window& w) {
          click(w, "Respond");
          gtk_tests::waitForLabel(w, "Share Your Experience");
        });
  shoot("/knowledge/3", "knowledge_report_dialog", "Birds gasping and sneezing after the rains",
        [](gtk_tests::Window& w) {
          // The page is opened anew for this pair, so the response sheet above does not lie over
          // the report dialog.
          click(w, "Report");
          gtk_tests::waitForLabel(w, "Report Content");
        });
}

}  // namespace
}  // namespace hub::knowledge
