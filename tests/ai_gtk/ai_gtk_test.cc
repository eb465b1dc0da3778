// The AI tools in a real window against the fake back end: the hub, the pack
// settings and every per-farm screen, light and dark, each checked at the
// common window sizes for text or controls a user cannot reach.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <fstream>

#include "core/ai/services/device_memory.h"
#include "core/ai/services/health_scan_photo_store.h"
#include "core/offline/health_scan_history_repository.h"
#include "engine/async/main_loop.h"
#include "features/ai/ai_routes.h"
#include "features/daily_logs/data/daily_farm_log_local_repository.h"
#include "tests/ai/health_scan_fixture.h"
#include "tests/ai/health_test_images.h"
#include "tests/farms/farm_test_support.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::ai {
namespace {

using nlohmann::json;
using platform::DateTime;

// Each test gets farm 4 with 30 days of logs and farm 5 without any, the pack manifest, and a scan
// service chosen by gateOpen. Most tests then only call shoot() once per theme, with a callback
// for the steps a user would take on the screen.
class AiToolsGtk : public ::testing::Test {
 protected:
  // Behind an opened gate for the question and assessment screens; this
  // desktop's own scan otherwise.
  std::shared_ptr<testing::FourQuestionScan> openedScan =
      testing::FourQuestionScan::behindAnOpenedGate({{"pale_comb", 0.6}, {"unclear_image", 0.3}});
  // Read only when the provider builds its service. After changing it, a test must invalidate
  // healthScanServiceProvider, or the service already built stays in use.
  bool gateOpen = false;
  // Declared after openedScan and gateOpen because the override reads both through `this`. Members
  // are destroyed in reverse order, so the app is gone before they are.
  testsupport::AppHarness app{
      "farmer",
      {.localDatabase = true,
       .syncOnlyWhenAsked = true,
       .overrides = {
           healthScanServiceProvider.overrideWith([this](platform::Ref ref) -> std::shared_ptr<HealthScanService> {
             if (gateOpen) return openedScan;
             return std::make_shared<HealthScanService>(ref.watch(poultryHealthVisionServiceProvider));
           })}}};
  // Supplies the files the photo picker returns; `picks` has to be filled before the button that
  // opens it is pressed.
  farms_test::FileSelector chooser;

  void SetUp() override {
    app.useRealClock();
    app.server.onJson("GET", "/api/v1/farmers/farms",
                      {{"items", json::array({{{"id", 4}, {"name", "Hill farm"}, {"updated_at", 900}},
                                              {{"id", 5}, {"name", "Vale farm"}, {"updated_at", 800}}})},
                       {"total", 2}});
    const DateTime today = DateTime::now().startOfDay();
    json logs = json::array();
    // The logs run from yesterday back 30 days. Eggs vary between 180 and 204 (i = 1 gives 187, i
    // = 4 gives 183), and days 9, 18 and 27 have 2 deaths each.
    for (int i = 1; i <= 30; ++i)
      logs.push_back({{"id", i},
                      {"farm_id", 4},
                      {"log_date", today.addDays(-i).toIso8601().substr(0, 10)},
                      {"eggs_collected", 180 + (i * 7) % 25},
                      {"mortality_count", i % 9 == 0 ? 2 : 0},
                      {"feed_quantity", 24.5}});
    // The same rows go into the local database and, below, into the server's answer, so a screen
    // shows the same figures whichever it reads.
    for (const auto& entry : logs)
      engine::runUntilComplete(offline::DailyFarmLogLocalRepository().upsertFromServer(entry));
    // Farm 5 gets a valid empty list, so a request for its logs is answered as well.
    for (int farm : {4, 5})
      app.server.onJson("GET", "/api/v1/farmers/farms/" + std::to_string(farm) + "/daily-logs",
                        {{"items", farm == 4 ? logs : json::array()}, {"total", farm == 4 ? logs.size() : 0}});
    // The packs differ on purpose in what they declare: the receipt scanner has no size_bytes, so
    // the settings page also has to lay out a pack of unknown size.
    app.server.onJson("GET", "/api/v1/ai/packs/manifest",
                      {{"packs", json::array({{{"pack_id", "voice_to_log_v1"},
                                               {"display_name", "Voice-to-log"},
                                               {"description", "Speak daily log fields hands-free."},
                                               {"version", "1.0.0"},
                                               {"download_url", "https://packs.example/voice.tar.bz2"},
                                               {"size_bytes", 75'000'000}},
                                              {{"pack_id", "receipt_ocr_v1"},
                                               {"display_name", "Receipt scanner"},
                                               {"description", "Reads printed receipts into expenses."},
                                               {"version", "1.0.0"},
                                               {"download_url", ""}},
                                              {{"pack_id", "poultry_health_vision_v1"},
                                               {"display_name", "Health scan enhanced"},
                                               {"description", "A model that looks at bird photos on the device."},
                                               {"version", "1.0.0"},
                                               {"download_url", "https://packs.example/vision.tar.bz2"},
                                               {"size_bytes", 113'573}}})}});
  }

  // `ready` is a text that belongs to the loaded screen, and `act` may stay empty for screens that
  // need no input. Both themes use the same name and differ only in `dark`.
  void shoot(const std::string& location, const std::string& name, bool dark, const std::string& ready,
             std::function<void(gtk_tests::Window&)> act = {}) {
    gtk_tests::shootRoute(app, aiRoutes(), location,
                          {.name = name, .dark = dark, .ready = ready, .act = std::move(act)});
  }
};

// A failed ASSERT leaves only this helper, not the calling test, which carries on with its next
// step.
void press(gtk_tests::Window& w, const std::string& name) {
  GtkWidget* button = gtk_tests::findPushButton(w.window(), name);
  ASSERT_TRUE(button) << name;
  ASSERT_TRUE(gtk_tests::pressAccessibly(button)) << name;
}

// Presses the mapped control whose accessible name begins with `name`
// through its "click" action, whatever its role (a list row, a card).
void pressRow(gtk_tests::Window& w, const std::string& name) {
  GtkWidget* row = gtk_tests::findWidget(w.window(), [&](GtkWidget* x) {
    // Widgets that are not on screen are skipped, so a row of the same name on a hidden page is
    // not pressed by mistake.
    if (!gtk_widget_get_mapped(x)) return false;
    AtkObject* a = gtk_widget_get_accessible(x);
    const char* n = a ? atk_object_get_name(a) : nullptr;
    // rfind from position 0 is a prefix test, so the row's name may go on after the title. The
    // name can be null and not every accessible has actions, so both are checked first.
    return n && ATK_IS_ACTION(a) && std::string(n).rfind(name, 0) == 0;
  });
  ASSERT_TRUE(row) << name;
  ASSERT_TRUE(gtk_tests::pressAccessibly(row)) << name;
}

TEST_F(AiToolsGtk, TheHubThePacksAndTheLocalToolScreens) {
  for (bool dark : {false, true}) {
    shoot("/ai-tools", "ai_tools_hub", dark, "Core tools (offline)");
    shoot("/ai-tools/packs", "ai_pack_settings", dark, "Health scan enhanced");
    shoot("/ai-tools/farms/4/insights", "ai_insights", dark, "Farm insights");
    shoot("/ai-tools/farms/4/forecast", "ai_forecast", dark, "14-day egg forecast");
    shoot("/ai-tools/farms/4/briefing", "ai_briefing", dark, "Tip");
    shoot("/ai-tools/farms/4/ask", "ai_ask", dark, "Ask (offline)", [](gtk_tests::Window& w) {
      // Takes a text view found by type alone, which suits a screen with a single text entry.
      GtkWidget* field = gtk_tests::findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_TEXT_VIEW(x); });
      ASSERT_TRUE(field);
      // Sets the buffer directly instead of typing; -1 tells GTK to measure the text itself. The
      // settle() after it lets the app take in the change before the button is pressed.
      gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(field)), "How many eggs last week?", -1);
      w.settle();
      press(w, "Ask (offline)");
      // Waits for the note that comes with the answer, so the picture shows the reply and not just
      // the question.
      gtk_tests::waitForLabel(w, "Computed from your device records, not a cloud LLM.");
    });
  }
}

TEST_F(AiToolsGtk, TheCopilotWithItsMemoryBannerAndAConversation) {
  const std::string meminfo = gtk_tests::scratchPath("meminfo_low");
  // 500,000 of 2,000,000 kB available, low enough for the memory banner. The temporary stream
  // closes at the end of the statement, so the file is complete before its path is passed on.
  std::ofstream(meminfo) << "MemTotal:        2000000 kB\nMemAvailable:     500000 kB\n";
  // Has to be set before the copilot opens. Waiting for "Dismiss" then ties each picture to the
  // banner being there.
  DeviceMemory::setMeminfoPathForTesting(meminfo);
  for (bool dark : {false, true}) {
    shoot("/ai-tools/farms/4/copilot", "ai_copilot", dark, "Dismiss", [](gtk_tests::Window& w) {
      for (int i = 0; i < 100; ++i) w.settle();  // the farm's context arrives
      GtkWidget* field = gtk_tests::findWidget(w.window(), [](GtkWidget* x) { return GTK_IS_TEXT_VIEW(x); });
      ASSERT_TRUE(field);
      gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(field)), "How are my hens laying?", -1);
      w.settle();
      press(w, "Send");
      // Waits for the user's own message to appear in the conversation, not for a reply.
      gtk_tests::waitForLabel(w, "How are my hens laying?");
    });
  }
  // The path is set through a static call and would outlast this test, so it is reset for the ones
  // that follow.
  DeviceMemory::setMeminfoPathForTesting("");
}

TEST_F(AiToolsGtk, TheScanStopsAtTheGateAndTheHistoryOpensAScan) {
  const std::string picked = gtk_tests::scratchPath("picked_bird.png");
  testing::writeFile(picked, testing::png(320, 240, testing::solid({150, 110, 70})));
  for (bool dark : {false, true}) {
    shoot("/ai-tools/farms/4/health-scan", "ai_health_scan", dark, "No photo yet", [&](gtk_tests::Window& w) {
      chooser.picks = {picked};
      press(w, "Gallery");
      // The screen opens normally on this desktop; the gate answers only once a photo has been
      // picked. The text before the colon is put in front of the service's own message.
      gtk_tests::waitForLabel(w, "Unsupported operation: Health vision scan requires Android or iOS");
    });
  }
  // From here on the provider hands out openedScan, whose four questions lead to an assessment.
  gateOpen = true;
  for (bool dark : {false, true}) {
    // Without this the container would keep the service built for the closed gate above, and the
    // first question would never appear.
    app.container().invalidate(healthScanServiceProvider);
    shoot("/ai-tools/farms/4/health-scan", "ai_health_scan_question", dark, "No photo yet", [&](gtk_tests::Window& w) {
      chooser.picks = {picked};
      press(w, "Gallery");
      gtk_tests::waitForLabel(w, "Question 1 of 4");
    });
    shoot("/ai-tools/farms/4/health-scan", "ai_health_scan_assessment", dark, "No photo yet",
          [&](gtk_tests::Window& w) {
            chooser.picks = {picked};
            press(w, "Gallery");
            for (int i = 1; i <= 4; ++i) {
              // Waiting for the counter keeps the presses in step: "Yes" looks the same on each
              // question, so pressing too early could hit the one before.
              gtk_tests::waitForLabel(w, "Question " + std::to_string(i) + " of 4");
              press(w, "Yes");
              w.settle();
            }
            press(w, "See assessment");
            gtk_tests::waitForLabel(w, "Use in treatment record");
          });
  }
  // The history is written straight through the repository, so its entries have known titles and
  // do not depend on the scans above.
  offline::HealthScanHistoryRepository history;
  HealthAssessmentResult result;
  result.scanType = HealthScanType::birdExterior;
  result.finding = {.conditionId = "coccidiosis", .title = "Possible coccidiosis", .confidence = 0.856};
  result.alternates = {{"necrotic_enteritis", "Possible necrotic enteritis", 0.4}};
  // The first entry has a photo, stored through keep(), and no image model.
  engine::runUntilComplete(history.saveAssessment(4, HealthScanPhotoStore::keep(picked), result));
  // The same object is reused, so the alternates of the first entry are carried over into the
  // second.
  result.finding = {.conditionId = "pale_comb", .title = "Pale comb: possible anaemia", .confidence = 0.52};
  result.scanType = HealthScanType::combCloseup;
  result.usedImageModel = true;
  // The second entry has no photo but did use the image model, so the list shows both kinds of
  // row.
  engine::runUntilComplete(history.saveAssessment(4, std::nullopt, result));
  for (bool dark : {false, true}) {
    shoot("/ai-tools/farms/4/health-scan/history", "ai_scan_history", dark, "Possible coccidiosis");
    shoot("/ai-tools/farms/4/health-scan/history", "ai_scan_history_dialog", dark, "Possible coccidiosis",
          [](gtk_tests::Window& w) {
            pressRow(w, "Possible coccidiosis");
            // Only the first entry was a birdExterior scan, the other being combCloseup, so this
            // label also proves that the right row was opened.
            gtk_tests::waitForLabel(w, "Scan: birdExterior");
          });
  }
}

}  // namespace
}  // namespace hub::ai
