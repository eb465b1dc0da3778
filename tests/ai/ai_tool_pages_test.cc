// The per-farm tool screens under the tools hub (ask, forecast, copilot, the
// health scan and its history) against the fake back end, over a local store
// of the test's own.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "core/ai/services/device_memory.h"
#include "core/ai/services/health_assessment_bridge.h"
#include "core/ai/services/health_scan_photo_store.h"
#include "core/offline/health_scan_history_repository.h"
#include "core/session/auth_provider.h"
#include "engine/async/promise.h"
#include "features/ai/data/health_scan_service.h"
#include "features/ai/presentation/pages/poultry_health_scan_history_page.h"
#include "platform/routing/route_location.h"
#include "tests/ai/ai_cache_fixture.h"
#include "tests/ai/health_scan_fixture.h"
#include "tests/ai/health_test_images.h"
#include "tests/farms/farm_test_support.h"

namespace hub::ai::testing {
namespace {

using engine::byText;
using engine::byTextContaining;

// Builds a path and creates nothing. The same name always yields the same path, so a later write
// under that name replaces the earlier file.
std::string scratchFile(const std::string& name) {
  const char* tmp = g_getenv("QH_TEST_TMP");
  return std::string(tmp ? tmp : g_get_tmp_dir()) + "/" + name;
}

// Each call rewrites one and the same 64 by 48 file and returns the same path. Two calls in a test
// therefore give two picks of one source file, not two different photos.
std::string brownPhoto() {
  const std::string path = scratchFile("picked_droppings.png");
  writeFile(path, png(64, 48, solid({120, 60, 30})));
  return path;
}

// The page rows of the router's stack, outermost first, as their patterns.
void collectPages(const std::vector<platform::StackItem>& items, std::vector<std::string>& out) {
  for (const auto& item : items) {
    // A shell adds no entry of its own: its nested pages are spliced in where it stands, which
    // keeps the outermost-first order. Items that are neither shell nor page are left out.
    if (item.kind == platform::StackItem::Kind::Shell) collectPages(item.nested, out);
    if (item.kind == platform::StackItem::Kind::Page) out.push_back(item.node->path);
  }
}

class AiToolPages : public AiCacheTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so that whatever it prepares from now already sees the present
    // time.
    now = DateTime::now();
    AiCacheTest::SetUp();
    // The farm list holds farm 4 alone, while the daily logs below are answered for 4 and 5. Tests
    // that open farm 5 reach it by the id in the route.
    app.server.onJson(
        "GET", "/api/v1/farmers/farms",
        {{"items", json::array({{{"id", 4}, {"name", "Hill farm"}, {"updated_at", 900}}})}, {"total", 1}});
    for (int farm : {4, 5})
      app.server.onJson("GET", "/api/v1/farmers/farms/" + std::to_string(farm) + "/daily-logs",
                        {{"items", json::array()}, {"total", 0}});
    app.server.onJson("GET", "/api/v1/ai/packs/manifest", {{"packs", json::array()}});
  }
  // Lets the database worker answer everything queued before it, in order, a
  // few rounds deep (a screen's reads follow one another).
  void drainLocalReads() {
    for (int i = 0; i < 6; ++i) {
      try {
        // The count itself is thrown away; what matters is that its answer arrives after the reads
        // queued before it. Some tests call this while daily_farm_logs is renamed, and the query
        // then throws, which serves just as well as a sign that the queue got this far.
        run(offline::DailyFarmLogLocalRepository().countDistinctLogDays(4));
      } catch (const std::exception&) {
      }
      // Lets the screen take in the answers and queue its next read, which the following round
      // then waits for. A chain of dependent reads deeper than the number of rounds could still be
      // running afterwards.
      app.settle();
    }
  }
  std::vector<std::string> pages() {
    std::vector<std::string> out;
    collectPages(app.router().stack(), out);
    return out;
  }
};

TEST_F(AiToolPages, TheAskPageStandsOverTheHubOnlyUnderAiTools) {
  struct Case {
    const char* location;
    std::vector<std::string> pages;
  };
  // The cases share one app, so each expected list also shows that the previous location's pages
  // were replaced and not stacked under the new ones. The first location stands alone; the other
  // two have the hub at the bottom.
  for (const Case& c :
       {Case{"/farms/4/ask-farm", {"/farms/:id/ask-farm"}},
        Case{"/ai-tools/farms/4/ask", {"/ai-tools", "farms/:id/ask"}},
        Case{"/ai-tools/farms/4/health-scan/history", {"/ai-tools", "farms/:id/health-scan", "history"}}}) {
    SCOPED_TRACE(c.location);
    app.go(c.location);
    app.settle();
    EXPECT_EQ(pages(), c.pages);
  }
  app.go("/farms/4/ask-farm");
  app.waitForText("Ask (offline)");
}

// Farm ids that are not whole numbers leave the error placeholder on top of a
// hub that was built (and started its own loading).
TEST_F(AiToolPages, ANonIntegerFarmIdLeavesThePlaceholderOverTheHub) {
  for (const char* tool :
       {"insights", "ask", "forecast", "briefing", "copilot", "health-scan", "health-scan/history"}) {
    SCOPED_TRACE(tool);
    // Taken anew for each tool. Passing through /home drops the hub, so the visit that follows has
    // to build it again, and one request more than this count proves that it loaded despite the
    // bad id.
    const std::size_t before = app.requestsTo("GET", "/farmers/farms");
    app.go("/home");
    app.go(std::string("/ai-tools/farms/x4/") + tool);
    app.waitForText("path parameter id is not an id: x4");
    EXPECT_EQ(pages().front(), "/ai-tools");
    app.waitForRequests("GET", "/farmers/farms", before + 1);
  }
  // Outside the hub the same rule holds. An id such as 4.5 is refused as a whole and not cut down
  // to farm 4.
  app.go("/farms/4.5/ask-farm");
  app.waitForText("path parameter id is not an id: 4.5");
}

TEST_F(AiToolPages, AskSendsTheQuestionAsTypedAndAFailingReadGivesTheButtonBack) {
  cache(log(4, 1, 120));
  app.go("/farms/4/ask-farm");
  app.waitFor("Ask (offline)");
  // The spaces around the question are deliberate: the field must still hold them after the answer
  // has come, so asking does not rewrite what the user typed.
  app.tester.enterText(engine::byFieldLabel("Your question"), " feed? ");
  app.tester.tap(byText("Ask (offline)"));
  app.waitForText("Review feed efficiency in AI Tools insights and feed records when online.");
  EXPECT_TRUE(app.tester.exists(byText("Computed from your device records, not a cloud LLM.")));
  EXPECT_EQ(app.tester.fieldText(engine::byFieldLabel("Your question")), " feed? ");

  app.tester.enterText(engine::byFieldLabel("Your question"), "");
  app.tester.tap(byText("Ask (offline)"));
  app.waitFor("Enter a question about your farm logs.");

  // Renaming the table makes the next read of the logs fail while its rows are kept, so that
  // renaming it back is enough for a retry to succeed.
  app.sql("ALTER TABLE daily_farm_logs RENAME TO daily_farm_logs_gone");
  // The question is still empty from the step above, yet the press ends in Try Again and not just
  // in the request for a question: the logs are read even then.
  app.tester.tap(byText("Ask (offline)"));
  app.waitForText("Try Again");
  // A failed read must not leave the button disabled, or the user could not ask again.
  EXPECT_TRUE(app.tester.isEnabled(byText("Ask (offline)")));
  app.sql("ALTER TABLE daily_farm_logs_gone RENAME TO daily_farm_logs");
  app.tester.tap(byText("Try Again"));
  app.waitUntil([&] { return !app.tester.exists(byText("Try Again")); });
}

TEST_F(AiToolPages, TheForecastOfAnEmptyCacheAndAFailingRead) {
  app.go("/ai-tools/farms/4/forecast");
  app.waitForText("Confidence: low · 0 days with eggs · Price from none");
  EXPECT_TRUE(app.tester.exists(byText("14-day egg forecast")));

  app.sql("ALTER TABLE daily_farm_logs RENAME TO daily_farm_logs_gone");
  // Farm 5 has not been opened in this test, so its forecast has to be read while the table is
  // away. Farm 4's has already been answered.
  app.go("/ai-tools/farms/5/forecast");
  app.waitForText("Try Again");
  app.sql("ALTER TABLE daily_farm_logs_gone RENAME TO daily_farm_logs");
  app.tester.tap(byText("Try Again"));
  app.waitForText("Confidence: low · 0 days with eggs · Price from none");
}

// The test below both looks for this text and counts it, so it has to match the page's wording to
// the letter, arrow included.
constexpr const char* kCopilotReply =
    "Farm copilot chat runs on Android and iPhone. On this device, open AI Tools → Ask my farm for offline answers.";

// Without its farm's context Send does nothing; with it every question gets
// the one desktop reply.
TEST_F(AiToolPages, TheCopilotRepliesOnlyOnceItsContextIsThere) {
  app.sql("ALTER TABLE daily_farm_logs RENAME TO daily_farm_logs_gone");
  app.go("/ai-tools/farms/4/copilot");
  app.waitFor("Ask about your farm");
  // Waits until the failed context read is over. Without this, the missing reply further down
  // could just mean that the page was still loading.
  drainLocalReads();
  app.tester.enterText(engine::bySemanticsLabel("Ask about your farm…"), "How are my hens?");
  app.tester.tap(engine::byTooltip("Send"));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText(kCopilotReply)));
  // The ignored question stays in the field, so the user does not lose it. A question that was
  // sent clears the field, as checked further down.
  EXPECT_EQ(app.tester.fieldText(engine::bySemanticsLabel("Ask about your farm…")), "How are my hens?");

  app.sql("ALTER TABLE daily_farm_logs_gone RENAME TO daily_farm_logs");
  // Leaving for /home drops the copilot page, so the next visit reads its context afresh, now that
  // the table is back.
  app.go("/home");
  app.go("/ai-tools/farms/4/copilot");
  app.waitFor("Ask about your farm");
  drainLocalReads();
  // The first question has spaces around it and is looked up without them below: the chat shows it
  // trimmed, unlike the ask page, which leaves its field as typed.
  for (const char* question : {"  How are my hens?  ", "Sell eggs where?"}) {
    app.tester.enterText(engine::bySemanticsLabel("Ask about your farm…"), question);
    app.tester.tap(engine::byTooltip("Send"));
    app.settle();
  }
  EXPECT_TRUE(app.tester.exists(byText("How are my hens?")));
  EXPECT_TRUE(app.tester.exists(byText("Sell eggs where?")));
  EXPECT_EQ(app.tester.count(byText(kCopilotReply)), 2);
  EXPECT_EQ(app.tester.fieldText(engine::bySemanticsLabel("Ask about your farm…")), "");
  // Spaces alone count as no question. The number of replies stays at the two from the loop.
  app.tester.enterText(engine::bySemanticsLabel("Ask about your farm…"), "   ");
  app.tester.tap(engine::byTooltip("Send"));
  app.settle();
  EXPECT_EQ(app.tester.count(byText(kCopilotReply)), 2);
}

TEST_F(AiToolPages, ALowMemoryMachineShowsTheCopilotBannerUntilDismissed) {
  const std::string meminfo = scratchFile("meminfo_low");
  // The path override is static state of DeviceMemory and would outlast this test. Undoing it in a
  // destructor covers an early exit as well, such as an exception from one of the waits.
  struct Restore {
    ~Restore() { DeviceMemory::setMeminfoPathForTesting(""); }
  } restore;
  for (bool low : {false, true}) {
    SCOPED_TRACE(low);
    // The stream is a temporary that closes at the end of this statement, so the figures are on
    // disk before the path is handed over. The low case has about 2 GB in total with 0.5 GB
    // available, the other 16 GB and 8 GB.
    std::ofstream(meminfo) << (low ? "MemTotal:        2000000 kB\nMemAvailable:     500000 kB\n"
                                   : "MemTotal:       16000000 kB\nMemAvailable:    8000000 kB\n");
    DeviceMemory::setMeminfoPathForTesting(meminfo);
    app.go("/home");
    app.go("/ai-tools/farms/4/copilot");
    app.waitFor("Ask about your farm");
    // When the banner is due, it is waited for. When it is not, there is nothing to wait for, so
    // the drained reads below give it time to appear before its absence is checked.
    if (low) app.waitFor("Dismiss");
    drainLocalReads();
    EXPECT_EQ(app.tester.exists(byText("Dismiss")), low);
  }
  EXPECT_TRUE(app.tester.exists(byTextContaining("Limited phone memory")));
  app.tester.tap(byText("Dismiss"));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Dismiss")));
  EXPECT_FALSE(app.tester.exists(byText("AI packs")));
}

// The desktop's scan: the camera opens nothing; a picked photo is copied into
// the app's folder and stops at the platform gate.
TEST_F(AiToolPages, OnThisDesktopTheScanStopsAtTheGate) {
  farms_test::FileSelector chooser;
  app.go("/ai-tools/farms/5/health-scan");
  app.waitFor("No photo yet");
  // An opened chooser takes its answer from picks. What is left in the list therefore tells
  // whether one was opened: still one entry after Take photo, none after Gallery.
  chooser.picks = {brownPhoto()};
  app.tester.tap(byText("Take photo"));
  app.waitForText("This desktop has no camera. Choose a photo with Gallery.");
  EXPECT_EQ(chooser.picks.size(), 1u);
  app.tester.tap(byText("Gallery"));
  app.waitForText("Unsupported operation: Health vision scan requires Android or iOS");
  EXPECT_TRUE(chooser.picks.empty());
  EXPECT_FALSE(app.tester.exists(byText("No photo yet")));  // the preview of the kept copy
  std::size_t kept = 0;
  for (const auto& file : std::filesystem::directory_iterator(HealthScanPhotoStore::directory()))
    kept += HealthScanPhotoStore::contains(file.path().string());
  // At least one and not exactly one, because the folder may already hold photos kept earlier.
  EXPECT_GE(kept, 1u);
  // A scan stopped at the gate leaves no history row, although its photo was copied.
  EXPECT_TRUE(app.sql("SELECT * FROM health_scan_history").empty());
  // Nothing picked: the page stays as reset.
  app.tester.tap(byText("Gallery"));
  // The list of picks is empty by now, so this press stands for a chooser closed without a choice.
  // The earlier error must be gone after it.
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Unsupported operation: Health vision scan requires Android or iOS")));
}

TEST(HealthScanPhotoStoreTest, OnlyFilesOfItsOwnFolderCount) {
  testsupport::AppHarness app;
  const std::string picked = brownPhoto();
  const std::string kept = HealthScanPhotoStore::keep(picked);
  EXPECT_NE(kept, picked);
  EXPECT_EQ(std::filesystem::path(kept).extension(), ".png");
  EXPECT_TRUE(HealthScanPhotoStore::contains(kept));
  EXPECT_EQ(HealthScanPhotoStore::keep(kept), kept);  // already there: no second copy
  const std::string dir = HealthScanPhotoStore::directory();
  const std::string link = dir + "/outside_link.png";
  // Clears a link left by an earlier run, since create_symlink throws if the name is taken.
  // Removing a file that is not there is no error.
  std::filesystem::remove(link);
  // The link's own name lies in the folder but its target does not, so a check of the path's text
  // alone would accept it.
  std::filesystem::create_symlink(picked, link);
  std::filesystem::create_directories(dir + "/nested");
  writeFile(dir + "/nested/inner.png", png(2, 2, solid({1, 2, 3})));
  // Refused are a file elsewhere, the link, a path climbing out of the folder, a missing file, the
  // folder itself, a file one level down and an empty path. In the one through nested, the first
  // ".." returns to the folder and the second leaves it, so it names a file beside the folder.
  for (const std::string& path :
       {picked, link, dir + "/../support/x.png", dir + "/missing.png", dir, dir + "/nested/inner.png",
        dir + "/nested/../../" + std::filesystem::path(picked).filename().string(), std::string()})
    EXPECT_FALSE(HealthScanPhotoStore::contains(path)) << path;
  // One ".." fewer than above, and the path ends on the kept file itself. What counts is where a
  // path leads, not whether it contains "..". The nested folder must exist for the path to
  // resolve.
  EXPECT_TRUE(HealthScanPhotoStore::contains(dir + "/nested/../" + std::filesystem::path(kept).filename().string()));
  // A missing source throws even when its path lies in the store's own folder, so keep does not
  // hand such a path back as already kept.
  EXPECT_THROW(HealthScanPhotoStore::keep(dir + "/missing.png"), std::runtime_error);
}

// Scan tests in which the platform gate is open: the app gets a scripted service with four
// questions in place of its own, so a picked photo goes on to analysis, questions, assessment and
// history. Tests steer it through the signal scores and read back from it which photos were
// analysed.
class OpenedGateScan : public AiCacheTest {
 protected:
  // With the default scores pale_comb leads at 0.6, ahead of unclear_image at 0.3, and so becomes
  // the visual label of a contribution. UnclearImageScan turns that order round.
  explicit OpenedGateScan(HealthScoreTable signals = {{"pale_comb", 0.6}, {"unclear_image", 0.3}})
      : service_(FourQuestionScan::behindAnOpenedGate(std::move(signals))) {}

  // Hides the app inherited from AiCacheTest, so the tests here drive this harness. The override
  // reads service_ through this when the provider is first asked for. As service_ is declared
  // after app and so constructed later, the provider must not be read while the harness is being
  // constructed.
  testsupport::AppHarness app{"farmer",
                              {.localDatabase = true,
                               .syncOnlyWhenAsked = true,
                               .overrides = {healthScanServiceProvider.overrideWith(
                                   [this](platform::Ref) -> std::shared_ptr<HealthScanService> { return service_; })}}};
  std::shared_ptr<FourQuestionScan> service_;
  farms_test::FileSelector chooser;

  // Does not call the SetUp of AiCacheTest. It sets now and the harness clock to the same instant
  // itself, so that both agree to the millisecond.
  void SetUp() override {
    now = DateTime::now();
    app.tester.clock().setNow(engine::TimePoint(engine::Millis(now.millisecondsSinceEpoch())));
    // The bridge is static and outlives a test. It is emptied before and after, so that a hand-off
    // left pending by one test cannot fill the form of another.
    HealthAssessmentBridge::clear();
  }
  void TearDown() override { HealthAssessmentBridge::clear(); }

  // Takes farm 5 from a fresh scan page to the finished assessment, checking the progress on the
  // way. The ASSERT in it ends this helper alone: the calling test carries on after a failure
  // here.
  void answerAll() {
    // Going home first drops a scan page left by an earlier call, so a test may run this twice and
    // find "No photo yet" again.
    app.go("/home");
    app.go("/ai-tools/farms/5/health-scan");
    app.waitFor("No photo yet");
    // The type is chosen before the photo, and the history row and the contribution later carry it
    // as combCloseup.
    app.tester.tap(byText("Comb"));
    chooser.picks = {brownPhoto()};
    app.tester.tap(byText("Gallery"));
    app.waitFor("Question 1 of 4");
    EXPECT_TRUE(app.tester.exists(byText("Answer 0 of 4 questions")));
    EXPECT_FALSE(app.tester.exists(byText("Gallery")));  // asking: no photo buttons
    // Three answers move the page from question 1 to question 4. The count of answers trails the
    // question number by one, so "Answer 3 of 4" stands with "Question 4 of 4", and the assessment
    // is not offered yet.
    for (int i = 1; i <= 3; ++i) {
      app.tester.tap(byText("Yes"));
      app.settle();
      EXPECT_TRUE(app.tester.exists(byText("Answer " + std::to_string(i) + " of 4 questions")));
    }
    EXPECT_TRUE(app.tester.exists(byText("Question 4 of 4")));
    EXPECT_FALSE(app.tester.exists(byText("See assessment")));
    app.tester.tap(byText("No"));
    app.settle();
    ASSERT_TRUE(app.tester.exists(byText("See assessment")));
    // The last question again: it stays on it and adds no answer.
    app.tester.tap(byText("Yes"));
    app.settle();
    EXPECT_TRUE(app.tester.exists(byText("Question 4 of 4")));
    app.tester.tap(byText("See assessment"));
    app.waitFor("Use in treatment record");
  }
  // The role stays farmer in both cases. Being a vet rests on the certified flag, and opting in
  // decides between the contribution button and the one leading to Settings.
  void signInVet(bool optedIn) {
    UserModel vet{.id = 1, .fullName = "Test User", .role = "farmer"};
    vet.isCertifiedVet = true;
    vet.vetContributionOptIn = optedIn;
    app.signIn(vet);
  }
};

TEST_F(OpenedGateScan, FourQuestionsLeadToTheAssessmentAndTheTreatmentHandOff) {
  answerAll();
  // An ASSERT, because the lines below index the first entry.
  ASSERT_EQ(service_->analysed.size(), 1u);
  EXPECT_TRUE(HealthScanPhotoStore::contains(service_->analysed[0]));  // the kept copy, not the picked file
  EXPECT_TRUE(app.tester.exists(byText("Questions answered")));
  EXPECT_TRUE(app.tester.exists(byText(HealthAssessmentResult::kNotice)));
  EXPECT_FALSE(app.tester.exists(byText("Contribute to improve AI")));  // not a vet
  EXPECT_TRUE(app.tester.exists(byText("Gallery")));                    // the buttons return above the card
  const auto rows = app.sql("SELECT scan_type, image_path FROM health_scan_history WHERE farm_server_id = 5");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["scan_type"], "combCloseup");
  EXPECT_EQ(rows[0]["image_path"], service_->analysed[0]);

  app.tester.tap(byText("Use in treatment record"));
  app.waitUntil([&] { return app.router().location() == "/farms/5/health-treatments/new"; });
  // The form of farm 5 took the hand-off, answers and all.
  app.waitUntil([&] { return !HealthAssessmentBridge::pending().has_value(); });
  EXPECT_NE(app.tester.fieldText(engine::byFieldLabel("Symptoms")).find("(Includes farmer symptom answers)"),
            std::string::npos);
}

TEST_F(OpenedGateScan, AnOptedInVetContributesTheKeptPhotoAndOthersAreSentToSettings) {
  signInVet(false);
  answerAll();
  EXPECT_FALSE(app.tester.exists(byText("Contribute to improve AI")));
  app.tester.tap(byText("Enable AI contribution in Settings"));
  app.waitUntil([&] { return app.router().location() == "/settings"; });

  // Signs in again on the same harness. The service has by now analysed two photos, which is why
  // the checks below take the last entry and not the first.
  signInVet(true);
  answerAll();
  app.tester.tap(byText("Droppings"));  // a chip picked after the assessment does not relabel its photo
  app.settle();
  app.tester.tap(byText("Contribute to improve AI"));
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // The query that follows is taken apart below.
  app.waitUntil([&] { return app.router().location().rfind("/ai/vet-contributions?", 0) == 0; });
  const auto location = platform::parseLocation(app.router().location());
  EXPECT_EQ(location.query.at("imagePath"), service_->analysed.back());
  EXPECT_TRUE(HealthScanPhotoStore::contains(location.query.at("imagePath")));
  EXPECT_EQ(location.query.at("scanType"), "combCloseup");
  EXPECT_FALSE(location.query.at("vetLabel").empty());
  EXPECT_EQ(location.query.at("visualLabel"), "pale_comb");
}

// A pick runs alone from the press until its photo is analysed: a double
// click and presses on either photo button meanwhile open no second chooser
// and analyse no second photo.
TEST_F(OpenedGateScan, APickRunsAloneUntilItsPhotoIsAnalysed) {
  // Each analysis adds a gate and stays held until the test resolves it. The number of gates is
  // thus the number of analyses begun, and a deque does not move its elements when it grows at the
  // end.
  std::deque<engine::Promise<void>> gates;
  service_->hold = [&] {
    gates.emplace_back();
    return gates.back().task();
  };
  app.go("/ai-tools/farms/5/health-scan");
  app.waitFor("No photo yet");
  // Two picks are laid out although one should be used. A second chooser would take the second
  // one, and the count below would drop to 0.
  chooser.picks = {brownPhoto(), brownPhoto()};
  app.tester.tapTwice(byText("Gallery"));
  app.waitUntil([&] { return gates.size() == 1; });
  // The page is now held in the middle of an analysis, the state in which the next two presses
  // must have no effect.
  app.tester.expectText("Analyzing on device…");
  app.tester.tapWhileBusy(byText("Gallery"));
  app.tester.tapWhileBusy(byText("Take photo"));
  app.settle();
  EXPECT_EQ(service_->analysed.size(), 1u);
  EXPECT_EQ(chooser.picks.size(), 1u);  // one chooser opened
  gates.front().resolve();
  app.waitFor("Question 1 of 4");
  EXPECT_FALSE(app.tester.exists(byText("Analyzing on device…")));
  EXPECT_EQ(service_->analysed.size(), 1u);
}

class UnclearImageScan : public OpenedGateScan {
 protected:
  // Here unclear_image leads at 0.8 over pale_comb at 0.2.
  UnclearImageScan() : OpenedGateScan({{"pale_comb", 0.2}, {"unclear_image", 0.8}}) {}
};

TEST_F(UnclearImageScan, AContributionLedByAnUnclearImageHasNoVisualLabel) {
  signInVet(true);
  answerAll();
  app.tester.tap(byText("Contribute to improve AI"));
  app.waitUntil([&] { return app.router().location().rfind("/ai/vet-contributions?", 0) == 0; });
  const auto location = platform::parseLocation(app.router().location());
  // The label is left out altogether and does not fall back to pale_comb, the weaker signal. The
  // photo is still passed on.
  EXPECT_EQ(location.query.count("visualLabel"), 0u);
  EXPECT_EQ(location.query.count("imagePath"), 1u);
}

// Fills in what the history tests look at and leaves the other fields at their defaults.
HealthAssessmentResult scanResult(const std::string& title, double confidence, bool usedModel,
                                  HealthScanType type = HealthScanType::birdExterior) {
  HealthAssessmentResult result;
  result.scanType = type;
  result.finding = {.conditionId = "c", .title = title, .confidence = confidence};
  result.usedImageModel = usedModel;
  return result;
}

TEST(HealthScanHistoryColour, RedFromSeventyPercent) {
  // The limit is inclusive: 0.7 is already red, while 0.6999 is still orange.
  EXPECT_EQ(healthScanConfidenceColour(0.7), engine::Color(0xFFC62828));
  EXPECT_EQ(healthScanConfidenceColour(0.6999), engine::Color(0xFFFF7A00));
  EXPECT_EQ(healthScanConfidenceColour(1.0), engine::Color(0xFFC62828));
  EXPECT_EQ(healthScanConfidenceColour(0), engine::Color(0xFFFF7A00));
}

TEST_F(AiToolPages, TheHistoryListsTheFarmsScansAndOpensOne) {
  app.go("/ai-tools/farms/5/health-scan/history");
  app.waitForText("No scans yet");
  EXPECT_TRUE(app.tester.exists(byText("Completed health scans for this farm appear here on this device.")));

  const std::string photo = HealthScanPhotoStore::keep(brownPhoto());
  offline::HealthScanHistoryRepository history;
  run(history.saveAssessment(5, photo, scanResult("Possible coccidiosis", 0.856, true)));
  // This confidence is shown rounded as 70%, the same figure as the 0.7 of the scan below, so the
  // check for 70% further down is met by either row.
  run(history.saveAssessment(5, std::nullopt, scanResult("Pale comb", 0.6999, false, HealthScanType::combCloseup)));
  // Kept from the same source as the photo above, but it must be a copy of its own: the removal
  // below may not take the first scan's photo with it, which is still expected when that scan is
  // opened.
  const std::string gone = HealthScanPhotoStore::keep(brownPhoto());
  run(history.saveAssessment(5, gone, scanResult("Feather damage", 0.7, false)));
  std::filesystem::remove(gone);
  // Belongs to farm 4 and must not appear in the list of farm 5.
  run(history.saveAssessment(4, std::nullopt, scanResult("Another farm", 0.5, false)));

  // The history page has already loaded an empty list, and the rows were written behind its back.
  // Going to the scan page and returning makes it read them.
  app.go("/ai-tools/farms/5/health-scan");
  app.go("/ai-tools/farms/5/health-scan/history");
  app.waitFor("Possible coccidiosis");
  EXPECT_TRUE(app.tester.exists(byTextContaining("· 86% confidence")));
  EXPECT_TRUE(app.tester.exists(byTextContaining("· 70% confidence")));
  EXPECT_FALSE(app.tester.exists(byText("Another farm")));
  // One of the three listed scans used the image model, and the badge marks that one alone.
  EXPECT_EQ(app.tester.count(byText("TFLite")), 1);

  app.tester.tap(byText("Feather damage"));
  app.waitFor("Scan: birdExterior");
  // A deleted photo does not keep the scan from opening: its details are shown without an image.
  EXPECT_EQ(app.tester.count(engine::byKind(engine::PrimitiveKind::Image)), 0);  // its photo was deleted
  app.tester.tap(byText("Close"));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Scan: birdExterior")));
  app.tester.tap(byText("Possible coccidiosis"));
  app.waitFor("Scan: birdExterior");
  EXPECT_EQ(app.tester.count(engine::byKind(engine::PrimitiveKind::Image)), 1);
  app.tester.tap(byText("Close"));
  app.tester.tap(byText("Pale comb"));
  app.waitFor("Scan: combCloseup");
}

TEST_F(AiToolPages, AFailingHistoryReadOffersRetry) {
  // As with the daily logs above, the table is only renamed, so the retry finds it again. It is
  // empty, hence the empty-list text as proof of a successful read.
  app.sql("ALTER TABLE health_scan_history RENAME TO health_scan_history_gone");
  app.go("/ai-tools/farms/5/health-scan/history");
  app.waitForText("Try Again");
  app.sql("ALTER TABLE health_scan_history_gone RENAME TO health_scan_history");
  app.tester.tap(byText("Try Again"));
  app.waitForText("No scans yet");
}

}  // namespace
}  // namespace hub::ai::testing
