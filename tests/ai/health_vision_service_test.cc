// The poultry health vision service on the app harness: its desktop gate,
// the pipeline behind a gate the test opens, the image-model pack question,
// the scan history on a real SQLite file, and the hand-off to the treatment
// form with its pre-fill texts.

#include "core/ai/services/poultry_health_vision_service.h"

#include <glib.h>

#include "ai_cache_fixture.h"
#include "core/ai/packs/ai_pack_manager.h"
#include "core/ai/services/health_assessment_bridge.h"
#include "core/session/auth_provider.h"
#include "health_test_images.h"

namespace hub::ai::testing {
namespace {

// Answers fixed scores for its labels.
class FixedClassifier : public ImageClassifier {
 public:
  explicit FixedClassifier(std::vector<std::string> labels) : labels_(std::move(labels)) {}
  const std::vector<std::string>& labels() const override { return labels_; }
  void run(const std::vector<float>&, std::vector<float>& output) override {
    // Every slot of the caller's vector is overwritten, but the vector is never resized, so the
    // caller has to size it to the label count first. The pixels are ignored, which makes the
    // score independent of the photo.
    for (auto& v : output) v = 1.0f;
  }

 private:
  std::vector<std::string> labels_;
};

// The lambdas from opened() capture the fixture itself, so a test can change packVerified between
// two scans of one service and read the counters afterwards. A service built on opened() must
// therefore not outlive its test.
class HealthVisionServiceTest : public AiCacheTest {
 protected:
  // Read afresh on every pack question, not copied when opened() runs.
  bool packVerified = false;
  // Pack ids in the order they were asked for, recorded whatever the answer was.
  std::vector<std::string> packsAsked;
  // Counts loads, not scans, which is how a kept classifier is told apart from one loaded again.
  int classifierLoads = 0;

  // The gate open, the pack answering as the test says and a classifier of
  // the test's own in it.
  PoultryHealthVisionService::Platform opened() {
    // The gate counts as open because this task finishes without throwing.
    return {.ensureReady = []() -> engine::Task<void> { co_return; },
            .packVerified = [this](std::string packId) -> engine::Task<bool> {
              packsAsked.push_back(packId);
              co_return packVerified;
            },
            .loadClassifier = [this](std::string) -> engine::Task<std::unique_ptr<ImageClassifier>> {
              ++classifierLoads;
              // With swollen_head as the only label, that is the one signal in which the tests
              // look for the model's influence.
              co_return std::make_unique<FixedClassifier>(std::vector<std::string>{"swollen_head"});
            }};
  }

  // QH_TEST_TMP wins when it is set, otherwise GLib's temporary directory is used. The path
  // depends only on the name, so two photos that must exist side by side need different names.
  std::string photo(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const char* tmp = g_getenv("QH_TEST_TMP");
    const std::string path = std::string(tmp ? tmp : g_get_tmp_dir()) + "/" + name;
    writeFile(path, bytes);
    return path;
  }
  // A real, decodable PNG of one flat colour, so the heuristic scores repeat exactly from scan to
  // scan.
  std::string brownPhoto() { return photo("droppings.png", png(64, 48, solid({120, 60, 30}))); }

  // Reads the table directly and for all farms, so a row saved under a wrong farm id would show up
  // as well.
  platform::sqlite::Rows historyRows() { return app.sql("SELECT * FROM health_scan_history"); }
};

TEST_F(HealthVisionServiceTest, OnThisDesktopThePhotoScanStopsAtTheGateAndSavesNothing) {
  auto service = app.container().read(poultryHealthVisionServiceProvider);
  ASSERT_EQ(service, app.container().read(poultryHealthVisionServiceProvider));  // one instance
  // Each entry point is tried by itself: analyzeImage has to refuse even though the photo is
  // readable and nobody called ensureReady first. An exception of another type is not caught here
  // and fails the test.
  for (auto* call : {"ensureReady", "analyzeImage"}) {
    try {
      if (std::string(call) == "ensureReady")
        run(service->ensureReady());
      else
        run(service->analyzeImage(brownPhoto(), HealthScanType::droppings, 3));
      FAIL() << call << " passed the gate";
    } catch (const UnsupportedOperationError& e) {
      EXPECT_STREQ(e.what(), "Health vision scan requires Android or iOS") << call;
    }
  }
  EXPECT_TRUE(historyRows().empty());
}

TEST_F(HealthVisionServiceTest, BehindAnOpenGateAScanIsAnalysedFinalisedAndSavedOnce) {
  // Five days of 100 eggs and 5 deaths give farm 3 a mortality of 25 in 500, or 5%. These rows are
  // what usedFarmLogs reports further down.
  for (int day = 0; day < 5; ++day) cache(log(3, day, 100, 5));
  PoultryHealthVisionService service(opened());
  const std::string path = brownPhoto();
  const auto vision = run(service.analyzeImage(path, HealthScanType::droppings, 3));
  EXPECT_EQ(vision.scanType, HealthScanType::droppings);
  EXPECT_FALSE(vision.usedImageModel);
  EXPECT_EQ(vision.predictions.size(), 3u);
  EXPECT_EQ(vision.visualSignals.size(), 7u);
  // A photo's score table holds every named condition: the first eight questions.
  const auto questions = service.questionsForResult(vision);
  // Has to be an ASSERT, because front() on an empty list is undefined.
  ASSERT_EQ(questions.size(), 8u);
  EXPECT_EQ(questions.front()->id, "sudden_deaths");
  // Analysing writes nothing; the row appears only once finalizeWithAnswers has run.
  EXPECT_TRUE(historyRows().empty());

  // Answers are keyed by question id and need not be complete: two of the eight are enough for a
  // finding. The path and the vision result of the first step are handed back in here.
  const auto assessment =
      run(service.finalizeWithAnswers({{"sudden_deaths", "yes"}, {"vaccinated_ndv", "no"}}, 3, path, vision));
  EXPECT_TRUE(assessment.usedFarmLogs);
  EXPECT_TRUE(assessment.usedFollowUpQuestions());
  EXPECT_EQ(assessment.finding.conditionId, "newcastle_disease");
  const auto rows = historyRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["farm_server_id"], 3);
  EXPECT_EQ(rows[0]["image_path"], path);
  // The flags are stored as the integers 0 and 1, not as JSON booleans.
  EXPECT_EQ(rows[0]["used_tflite"], 0);
  EXPECT_EQ(rows[0]["used_follow_up_questions"], 1);
  EXPECT_EQ(rows[0]["used_farm_logs"], 1);
  // The column holds JSON as text, so it needs a parse of its own after the row has been read.
  const json stored = json::parse(rows[0]["assessment_json"].get<std::string>());
  EXPECT_EQ(stored["condition_id"], "newcastle_disease");
  EXPECT_EQ(stored["title"], "Possible Newcastle disease");
  // Compared with the finding in memory, so a confidence rounded on its way into the text would
  // fail.
  EXPECT_DOUBLE_EQ(stored["confidence"].get<double>(), assessment.finding.confidence);
  EXPECT_EQ(stored["scan_type"], "droppings");
  ASSERT_EQ(stored["alternates"].size(), 3u);
  EXPECT_EQ(stored["alternates"][0]["id"], assessment.alternates[0].id);

  const auto history = run(service.scanHistory(3));
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].conditionId, "newcastle_disease");
  // The history is kept per farm: the scan of farm 3 must not show for farm 4.
  EXPECT_TRUE(run(service.scanHistory(4)).empty());
}

TEST_F(HealthVisionServiceTest, AnUnreadablePhotoFailsWithItsReasonAndSavesNothing) {
  PoultryHealthVisionService service(opened());
  // Five bytes of plain text under a .jpg name: the content decides whether a photo can be read,
  // not the extension.
  const std::string text = photo("notes.jpg", {'h', 'e', 'l', 'l', 'o'});
  try {
    run(service.analyzeImage(text, HealthScanType::foot, 3));
    FAIL() << "text analysed";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Could not decode image");
  }
  // A missing file fails on another path than a file that cannot be decoded, and only the
  // exception type is fixed for it.
  EXPECT_THROW(run(service.analyzeImage("/nonexistent/photo.png", HealthScanType::foot, 3)), std::runtime_error);
  EXPECT_TRUE(historyRows().empty());
}

TEST_F(HealthVisionServiceTest, TheImageModelIsUsedOnlyWhileItsPackIsInstalled) {
  PoultryHealthVisionService service(opened());
  const std::string path = brownPhoto();
  // Not installed: no classifier is even loaded.
  auto vision = run(service.analyzeImage(path, HealthScanType::birdExterior, 3));
  // One scan asks once, and for exactly this pack id.
  EXPECT_EQ(packsAsked, std::vector<std::string>{"poultry_health_vision_v2"});
  EXPECT_EQ(classifierLoads, 0);
  EXPECT_FALSE(vision.usedImageModel);
  // The score without the model is the baseline for both later checks: above it with the model,
  // equal to it again after removal.
  const double heuristic = vision.visualSignals.get("swollen_head");

  packVerified = true;
  vision = run(service.analyzeImage(path, HealthScanType::birdExterior, 3));
  EXPECT_TRUE(vision.usedImageModel);
  // The classifier answers 1.0, which has to pull the combined score above the heuristic one.
  EXPECT_GT(vision.visualSignals.get("swollen_head"), heuristic);
  run(service.analyzeImage(path, HealthScanType::birdExterior, 3));
  EXPECT_EQ(classifierLoads, 1);  // loaded once, kept
  // No answers and no photo path are still enough to save a scan. The vision result carries the
  // model flag into the row.
  run(service.finalizeWithAnswers({}, 3, std::nullopt, vision));
  EXPECT_EQ(historyRows().at(0)["used_tflite"], 1);

  // Removed: the classifier goes with it.
  packVerified = false;
  vision = run(service.analyzeImage(path, HealthScanType::birdExterior, 3));
  EXPECT_FALSE(vision.usedImageModel);
  // Falling back to the exact baseline shows that nothing of the earlier model scores is left in
  // the service.
  EXPECT_DOUBLE_EQ(vision.visualSignals.get("swollen_head"), heuristic);
}

// A pack that is installed but whose file never matched a digest (the
// manifest gave none, or it was changed on disk) is not loaded.
TEST_F(HealthVisionServiceTest, TheImageModelNeedsAVerifiedPack) {
  auto platform = opened();
  // Only the pack question is replaced, by the query that reads the download table. The open gate
  // and the counted classifier stay, so /packs/vision.tflite is never opened by the loader.
  platform.packVerified = verifiedPackQuery(std::make_shared<AIPackManager>());
  PoultryHealthVisionService service(std::move(platform));
  const std::string path = brownPhoto();
  // The row says installed but leaves checksum NULL, and that status alone must not be enough.
  app.sql(
      "INSERT INTO ai_pack_downloads (pack_id, version, status, local_path, updated_at) VALUES "
      "('poultry_health_vision_v2', '2.0.0', 'installed', '/packs/vision.tflite', 1)");
  EXPECT_FALSE(run(service.analyzeImage(path, HealthScanType::birdExterior, 3)).usedImageModel);
  EXPECT_EQ(classifierLoads, 0);

  // The checksum is the only change between the two scans of the same service, so the earlier
  // refusal cannot have been remembered.
  app.sql("UPDATE ai_pack_downloads SET checksum = 'ab12' WHERE pack_id = 'poultry_health_vision_v2'");
  EXPECT_TRUE(run(service.analyzeImage(path, HealthScanType::birdExterior, 3)).usedImageModel);
  EXPECT_EQ(classifierLoads, 1);
}

// `alternates` may be 0 to 3. The candidates stand in falling order of confidence, and a larger
// count would read past the end of the array.
HealthAssessmentResult sampleAssessment(double confidence, std::size_t alternates) {
  HealthAssessmentResult result;
  result.scanType = HealthScanType::lesionCloseup;
  result.finding = {.conditionId = "fowl_pox", .title = "Possible fowl pox", .confidence = confidence};
  const HealthConditionCandidate next[] = {{"peck_wounds", "Pecking wound / injury", 0.2},
                                           {"bumblefoot", "Possible bumblefoot", 0.13},
                                           {"scaly_leg_mite", "Possible scaly leg mite", 0.12}};
  for (std::size_t i = 0; i < alternates; ++i) result.alternates.push_back(next[i]);
  return result;
}

TEST(HealthAssessmentFormPrefill, WritesTheFindingForTheTreatmentForm) {
  // 0.4625 is written as 46%. Three alternates go in, but the text names only the first two.
  auto result = sampleAssessment(0.4625, 3);
  EXPECT_EQ(HealthAssessmentFormPrefill::symptomsText(result),
            "Possible fowl pox. Also consider: Pecking wound / injury, Possible bumblefoot");
  EXPECT_EQ(HealthAssessmentFormPrefill::notesText(result),
            "Offline health scan (lesionCloseup)\nConfidence: 46%\n" + std::string(HealthAssessmentResult::kNotice));
  result.usedFarmLogs = result.usedImageModel = true;
  result.answers = {{"sudden_deaths", "no"}};
  // With one alternate left, the list ends after it, and the remark about answers follows as a
  // separate sentence.
  result.alternates.resize(1);
  EXPECT_EQ(HealthAssessmentFormPrefill::symptomsText(result),
            "Possible fowl pox. Also consider: Pecking wound / injury. (Includes farmer symptom answers)");
  EXPECT_EQ(HealthAssessmentFormPrefill::notesText(result),
            "Offline health scan (lesionCloseup)\nConfidence: 46%\nUsed cached mortality/egg logs\n"
            "Enhanced vision model (TFLite)\n" +
                std::string(HealthAssessmentResult::kNotice));
  // Without alternates and answers the title stands alone, with no full stop.
  EXPECT_EQ(HealthAssessmentFormPrefill::symptomsText(sampleAssessment(0.995, 0)), "Possible fowl pox");
  // 99.5% rounds up to 100%, where cutting off the decimals would give 99%.
  EXPECT_NE(HealthAssessmentFormPrefill::notesText(sampleAssessment(0.995, 0)).find("Confidence: 100%"),
            std::string::npos);
}

TEST(HealthVisualLabels, NameTheirScanTypeAndReadAsWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"green_droppings", "droppings"},   {"worm_like_patterns", "droppings"}, {"white_urate_excess", "droppings"},
      {"scaly_leg_texture", "foot"},      {"fowl_pox_lesion", "combCloseup"},  {"hemorrhagic_lesion", "lesionCloseup"},
      {"feather_damage", "birdExterior"}, {"unclear_image", "birdExterior"}};
  for (auto [key, type] : cases) EXPECT_EQ(scanTypeForVisualLabel(key), type) << key;
  EXPECT_EQ(humanizeVisualLabel("peck_wound"), "peck wound");
}

TEST_F(HealthVisionServiceTest, TheHandOffIsTakenByItsOwnFarmOnceAndEmptiedAtSignOut) {
  HealthAssessmentBridge::setPending(7, sampleAssessment(0.5, 1));
  // Asking for the wrong farm must not use up the assessment, which the next check confirms.
  EXPECT_FALSE(HealthAssessmentBridge::takeFor(9));
  ASSERT_TRUE(HealthAssessmentBridge::pending());
  // A newer assessment replaces it.
  HealthAssessmentBridge::setPending(7, sampleAssessment(0.8, 1));
  auto taken = HealthAssessmentBridge::takeFor(7);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->finding.confidence, 0.8);
  // Taking empties the slot, so the form cannot be filled twice from one scan.
  EXPECT_FALSE(HealthAssessmentBridge::takeFor(7));

  // Set again because the take above left nothing for the sign-out to clear.
  HealthAssessmentBridge::setPending(7, sampleAssessment(0.5, 1));
  run(app.container().notifier(authProvider).logout());
  EXPECT_FALSE(HealthAssessmentBridge::pending());
}

}  // namespace
}  // namespace hub::ai::testing
