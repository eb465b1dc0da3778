// The photo half of the poultry health triage, without a harness: pixel
// statistics, visual signals, the condition registry, the triage engine, the
// questionnaire and the image-model runner with a classifier of the test's own.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "../images/test_images.h"
#include "core/ai/engines/health_condition_registry.h"
#include "core/ai/engines/health_image_classifier.h"
#include "core/ai/engines/health_image_features.h"
#include "core/ai/engines/health_triage_engine.h"
#include "core/ai/engines/health_triage_questionnaire.h"
#include "core/ai/engines/health_visual_signals.h"
#include "engine/async/main_loop.h"
#include "health_test_images.h"

namespace hub::ai::testing {
namespace {

using engine::runUntilComplete;

// The literals below, such as 159 for the last column and the scale 100 / 160, hold only while
// this side is 160.
constexpr int kSide = HealthImagePixels::kSide;

// Paints straight at the measured size, so neither a decoder nor resampling stands between the
// painted colours and the statistics.
HealthImageFeatures measured(const PixelFn& pixel) {
  return HealthImageFeatures::measure({rgbOf(kSide, kSide, pixel)});
}

// Keys come in the table's own iteration order, unsorted, so comparing the result also checks the
// order of the table.
std::vector<std::string> keysOf(const HealthScoreTable& table) {
  std::vector<std::string> keys;
  for (const auto& [key, score] : table) keys.push_back(key);
  return keys;
}

double sumOf(const HealthScoreTable& table) {
  double sum = 0;
  for (const auto& [key, score] : table) sum += score;
  return sum;
}

// --- Pixel statistics -------------------------------------------------------

TEST(HealthImageFeatures, AllBlackIsAllDarkWithNoBrightnessOrEdges) {
  const auto f = measured(solid({0, 0, 0}));
  // Exact equality works because a ratio of all pixels over all pixels is exactly 1.
  EXPECT_EQ(f.darkRatio, 1.0);
  for (double other : {f.redRatio, f.brownRatio, f.greenRatio, f.yellowRatio, f.whiteRatio, f.meanBrightness,
                       f.edgeDensity, f.brightnessStdDev})
    EXPECT_EQ(other, 0.0);
}

TEST(HealthImageFeatures, EachColourFallsInTheFirstClassThatHolds) {
  struct Case {
    Rgb colour;
    // A pointer to member lets each row name the one ratio its colour must fill, so a single loop
    // serves all classes.
    double HealthImageFeatures::*ratio;
  };
  const Case cases[] = {
      {{255, 0, 0}, &HealthImageFeatures::redRatio},
      {{60, 140, 40}, &HealthImageFeatures::greenRatio},
      // Bright enough to be white, but yellow is tested first.
      {{250, 240, 100}, &HealthImageFeatures::yellowRatio},
      {{255, 255, 255}, &HealthImageFeatures::whiteRatio},
      {{120, 60, 30}, &HealthImageFeatures::brownRatio},
      {{0, 0, 0}, &HealthImageFeatures::darkRatio},
  };
  for (const auto& c : cases) {
    const auto f = measured(solid(c.colour));
    const double shares[] = {f.redRatio, f.brownRatio, f.greenRatio, f.yellowRatio, f.whiteRatio, f.darkRatio};
    EXPECT_EQ(f.*c.ratio, 1.0) << int(c.colour[0]) << "," << int(c.colour[1]) << "," << int(c.colour[2]);
    // The expected ratio is already 1, so a sum of 1 shows that the pixel was not counted in a
    // second class as well.
    EXPECT_EQ(std::accumulate(std::begin(shares), std::end(shares), 0.0), 1.0);
  }
  // Mid grey is no class at all.
  const auto grey = measured(solid({128, 128, 128}));
  // The classes need not cover everything: the six ratios sum to 0 here, so callers cannot assume
  // they add up to 1.
  EXPECT_EQ(grey.redRatio + grey.brownRatio + grey.greenRatio + grey.yellowRatio + grey.whiteRatio + grey.darkRatio,
            0.0);
  EXPECT_NEAR(grey.meanBrightness, 128.0 / 255, 1e-9);
}

TEST(HealthImageFeatures, EdgesAreTakenForInteriorPixelsOverAllPixels) {
  // The corner pixels are nobody's neighbour: contrast there is no edge.
  auto corners = measured([](int x, int y) {
    // A corner touches only border pixels: (0, 0) has (1, 0) and (0, 1) beside it, and neither is
    // interior.
    const bool corner = (x == 0 || x == kSide - 1) && (y == 0 || y == kSide - 1);
    return corner ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
  });
  EXPECT_EQ(corners.edgeDensity, 0.0);
  // The deviation still sees the four white pixels, which shows that they were painted and only
  // the edge count passes them over.
  EXPECT_GT(corners.brightnessStdDev, 0.0);
  // One white dot inside: its four neighbours are edges, the dot itself is not.
  auto dot = measured([](int x, int y) { return x == 5 && y == 5 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; });
  // At the dot itself left equals right and above equals below. The divisor is all 25600 pixels,
  // not the 158 · 158 interior ones.
  EXPECT_DOUBLE_EQ(dot.edgeDensity, 4.0 / (kSide * kSide));
  // Half white, half black: mean 0.5 and deviation 0.5.
  auto halves = measured([](int x, int) { return x < kSide / 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; });
  // Each half is 80 columns wide, and every pixel lies exactly 0.5 from the mean, so the deviation
  // is 0.5 too.
  EXPECT_DOUBLE_EQ(halves.meanBrightness, 0.5);
  EXPECT_NEAR(halves.brightnessStdDev, 0.5, 1e-12);
}

TEST(HealthImageFeatures, ResamplesByNearestNeighbourAtTheScaledPosition) {
  // Each source pixel names its own column and row.
  auto named = [](int x, int y) { return Rgb{std::uint8_t(x & 0xff), std::uint8_t(x >> 8), std::uint8_t(y)}; };
  // PNG is essential here, since a lossy format would change the positions written into the
  // colours.
  auto pixels = HealthImagePixels::decode(png(320, 160, named));
  ASSERT_EQ(pixels.rgb.size(), std::size_t(kSide) * kSide * 3);
  for (int y : {0, 1, 159})
    for (int x : {0, 1, 2, 80, 159}) {
      const std::uint8_t* p = &pixels.rgb[(std::size_t(y) * kSide + x) * 3];
      // 320 source columns over 160 give a step of 2, so x = 159 must read column 318; the 160
      // rows map one to one.
      EXPECT_EQ(p[0] + 256 * p[1], 2 * x) << x << "," << y;
      EXPECT_EQ(p[2], y);
    }
  // 100 × 50: column floor(100 / 160 · x), row floor(50 / 160 · y).
  auto small = HealthImagePixels::resample(rgbOf(100, 50, named), 100, 50);
  const std::uint8_t* p = &small.rgb[(std::size_t(159) * kSide + 159) * 3];
  // 0.625 · 159 = 99.375 gives column 99, and 0.3125 · 159 = 49.6875 gives row 49. Rounding the
  // row up would give 50, one past the last.
  EXPECT_EQ(p[0], 99);
  EXPECT_EQ(p[2], 49);
  p = &small.rgb[(std::size_t(3) * kSide + 3) * 3];
  EXPECT_EQ(p[0], 1);  // 0.625 · 3 = 1.875
  EXPECT_EQ(p[2], 0);  // 0.3125 · 3 = 0.9375
}

TEST(HealthImageFeatures, AnExifTurnedPhotoIsMeasuredUpright) {
  // Stored 40 × 20 with a white left half; orientation 6 shows it turned a
  // quarter clockwise, so the white half is on top.
  auto stored = jpeg(40, 20, [](int x, int) { return x < 20 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; });
  auto pixels = HealthImagePixels::decode(testimages::withExifOrientation(stored, 6));
  // The red channel is enough, as the photo is only black and white.
  auto at = [&](int x, int y) { return pixels.rgb[(std::size_t(y) * kSide + x) * 3]; };
  // Upright the photo is 20 × 40, so output row 10 reads source row 2, in the white half, and row
  // 150 reads row 37, in the black one. The limits 200 and 50 leave room for JPEG loss.
  EXPECT_GT(at(20, 10), 200);
  // This is the check that catches a missing turn: unturned, x = 140 would read stored column 35,
  // which is black.
  EXPECT_GT(at(140, 10), 200);
  EXPECT_LT(at(20, 150), 50);
  EXPECT_LT(at(140, 150), 50);
}

TEST(HealthImageFeatures, BytesNoDecoderKnowsFailWithItsMessage) {
  const std::string text = "not a photo at all";
  // Caught by hand because EXPECT_THROW checks the type of the exception but not its text.
  try {
    runUntilComplete(HealthImageFeatures::fromBytes(std::vector<std::uint8_t>(text.begin(), text.end())));
    // Reached only if nothing was thrown; without it a successful decode would pass unnoticed.
    FAIL() << "decoded text";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Could not decode image");
  }
  EXPECT_THROW(runUntilComplete(HealthImageFeatures::fromFile("/nonexistent/photo.jpg")), std::runtime_error);
  // A good photo goes through the same entry point, so the failures above are not simply its
  // answer to everything. Plain white stays plain white at any scaling.
  auto white = runUntilComplete(HealthImageFeatures::fromBytes(png(200, 120, solid({255, 255, 255}))));
  EXPECT_EQ(white.whiteRatio, 1.0);
}

// --- Visual signals ---------------------------------------------------------

TEST(HealthVisualSignals, EachScanTypeGivesItsKeysInFormulaOrderSummingToOne) {
  HealthVisualSignalExtractor extractor;
  // Fields left out take their default values; only these four are set for the formulas.
  const HealthImageFeatures f{.redRatio = 0.1, .brownRatio = 0.3, .meanBrightness = 0.4, .brightnessStdDev = 0.2};
  const auto droppings = extractor.extract(f, HealthScanType::droppings);
  EXPECT_EQ(keysOf(droppings),
            (std::vector<std::string>{"bloody_droppings", "green_droppings", "watery_droppings", "white_urate_excess",
                                      "brown_abnormal_droppings", "worm_like_patterns", "normal_appearance"}));
  EXPECT_NEAR(sumOf(droppings), 1.0, 1e-12);
  // The normalisation keeps the ratios: σ(8·0.1 + 2·0.2 − 0.5) against σ(0.5·0.4 − 0.6).
  auto sigma = [](double x) { return 1 / (1 + std::exp(-x)); };
  // Dividing two entries cancels the common sum, so the raw formulas can be checked after
  // normalisation: σ(0.7) / σ(−0.4) is about 0.668 / 0.401 = 1.665.
  EXPECT_NEAR(droppings.get("bloody_droppings") / droppings.get("green_droppings"), sigma(0.7) / sigma(-0.4), 1e-12);
  const std::pair<HealthScanType, std::size_t> sizes[] = {{HealthScanType::birdExterior, 7},
                                                          {HealthScanType::lesionCloseup, 6},
                                                          {HealthScanType::combCloseup, 5},
                                                          {HealthScanType::foot, 4}};
  for (auto [type, size] : sizes) {
    const auto signals = extractor.extract(f, type);
    EXPECT_EQ(signals.size(), size);
    // The normal entry closes the table for every scan type, whatever its size.
    EXPECT_EQ(keysOf(signals).back(), "normal_appearance");
    EXPECT_NEAR(sumOf(signals), 1.0, 1e-12);
  }
}

TEST(HealthVisualSignals, TopPredictionsKeepTableOrderOnTies) {
  HealthVisualSignalExtractor extractor;
  // The two entries at 0.3 tie for the first place, and neither is first in the table, so the
  // result needs both sorting by score and a stable order among equals.
  const HealthScoreTable signals{{"pale_comb", 0.2},
                                 {"swollen_head", 0.3},
                                 {"cyanotic_comb", 0.3},
                                 {"unclear_image", 0.1},
                                 {"normal_appearance", 0.1}};
  const auto top = extractor.topPredictions(signals);
  // Five entries go in and three come out; the two at 0.1 are dropped.
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].key, "swollen_head");
  EXPECT_EQ(top[0].label, "Swollen head pattern");
  EXPECT_EQ(top[1].key, "cyanotic_comb");
  EXPECT_EQ(top[2].key, "pale_comb");
  EXPECT_EQ(healthVisualSignalLabel("unclear_image"), "Unclear image");
}

// --- Registry ---------------------------------------------------------------

TEST(HealthConditionRegistry, HoldsTheTwentySevenOutcomesWithTheirThresholds) {
  const auto& all = HealthConditionRegistry::all();
  ASSERT_EQ(all.size(), 27u);
  EXPECT_EQ(all.front().id, "coccidiosis");
  // The two outcomes that are not illnesses close the list, normal at index 25 and unclear at 26.
  EXPECT_EQ(all[25].id, "normal");
  EXPECT_EQ(all.back().id, "unclear");
  // Only the exceptions are listed; every other outcome must have the threshold 0.55. A new
  // outcome with its own threshold needs an entry here.
  const std::map<std::string, double> special = {{"unclear", 0.0},     {"normal", 0.4},       {"fowl_pox", 0.48},
                                                 {"bumblefoot", 0.45}, {"peck_wounds", 0.45}, {"coccidiosis", 0.5}};
  std::set<std::string> ids;
  for (const auto& d : all) {
    ids.insert(d.id);
    EXPECT_EQ(d.threshold, special.contains(d.id) ? special.at(d.id) : 0.55) << d.id;
    EXPECT_FALSE(d.visualWeights.empty()) << d.id;
    EXPECT_GE(d.actions.size(), 3u) << d.id;
    // The address is compared, not the content: a lookup returns the entry inside all(), not a
    // copy of it.
    EXPECT_EQ(HealthConditionRegistry::get(d.id), &d);
  }
  // A set drops duplicates, so 27 ids here mean that no two outcomes share one.
  EXPECT_EQ(ids.size(), 27u);
  // An unknown id gives null, so callers must check before they use the pointer.
  EXPECT_EQ(HealthConditionRegistry::get("rabies"), nullptr);
}

TEST(HealthConditionRegistry, TheFindingsSeverityFollowsTheConfidence) {
  using S = HealthFindingSeverity;
  // The pairs probe the limits: 0.7 is already high and 0.69 still moderate, while 0.39 is
  // uncertain. Normal never becomes high, even at 0.95, but a weak normal is uncertain like the
  // rest.
  const struct {
    const char* id;
    double confidence;
    S severity;
  } cases[] = {{"fowl_pox", 0.7, S::high},        {"fowl_pox", 0.69, S::moderate}, {"fowl_pox", 0.39, S::uncertain},
               {"coccidiosis", 0.95, S::high},    {"normal", 0.95, S::low},        {"normal", 0.2, S::uncertain},
               {"coccidiosis", 0.3, S::uncertain}};
  for (const auto& c : cases) {
    // The lookup is dereferenced unchecked, so each id in the table above must be a registered
    // one.
    const auto finding = HealthConditionRegistry::get(c.id)->toFinding(c.confidence);
    EXPECT_EQ(finding.severity, c.severity) << c.id << " at " << c.confidence;
    EXPECT_EQ(finding.confidence, c.confidence);
    EXPECT_EQ(finding.conditionId, c.id);
  }
  const auto pox = HealthConditionRegistry::get("fowl_pox")->toFinding(0.5);
  EXPECT_EQ(pox.title, "Possible fowl pox");
  EXPECT_EQ(pox.actions.back(), "Monitor unvaccinated birds for 2–3 weeks");
}

// --- Triage engine ----------------------------------------------------------

const HealthScoreTable kLesion{{"fowl_pox_lesion", 0.30},   {"peck_wound", 0.20},     {"hemorrhagic_lesion", 0.15},
                               {"scaly_leg_texture", 0.12}, {"bumblefoot_pad", 0.13}, {"normal_appearance", 0.10}};

TEST(HealthTriageEngine, TheLesionExampleSettlesOnFowlPoxWithoutQuestions) {
  HealthTriageEngine engine;
  const auto scores = engine.scoreConditions(kLesion);
  // 0.555 lies above fowl pox's own threshold of 0.48, which the registry test pins.
  EXPECT_NEAR(scores.get("fowl_pox"), 0.555, 1e-12);
  EXPECT_FALSE(scores.contains("normal"));
  EXPECT_FALSE(scores.contains("unclear"));
  // Of the 27 outcomes, normal and unclear get no entry for this photo, which leaves 25. The
  // others are all present.
  EXPECT_EQ(scores.size(), 25u);
  const auto assessment = engine.assess(HealthLogContext::empty(), HealthScanType::lesionCloseup, false, kLesion);
  EXPECT_EQ(assessment.finding.conditionId, "fowl_pox");
  // The score becomes a confidence by division: 0.555 / 1.2 = 0.4625, which is below 0.7 and so
  // only moderate.
  EXPECT_NEAR(assessment.finding.confidence, 0.4625, 1e-12);
  EXPECT_EQ(assessment.finding.severity, HealthFindingSeverity::moderate);
  ASSERT_EQ(assessment.alternates.size(), 3u);
  EXPECT_EQ(assessment.alternates[0], (HealthConditionCandidate{"peck_wounds", "Pecking wound / injury", 0.20}));
  EXPECT_FALSE(assessment.usedFollowUpQuestions());
  EXPECT_FALSE(assessment.usedFarmLogs);
  EXPECT_FALSE(engine.needsFollowUp(scores, kLesion));
  const auto vision =
      engine.visionResultFromSignals(HealthLogContext::empty(), {}, HealthScanType::lesionCloseup, false, kLesion);
  EXPECT_FALSE(vision.needsFollowUp);
  // The list is empty because no follow-up is needed. Asked directly, followUpQuestionIds still
  // names eight questions for the same signals, as the questionnaire test below shows.
  EXPECT_TRUE(vision.followUpQuestionIds.empty());
  EXPECT_EQ(vision.finding.conditionId, "fowl_pox");
}

TEST(HealthTriageEngine, ConfidenceIsTheScoreOverOnePointTwoWithinItsBounds) {
  HealthTriageEngine engine;
  const struct {
    double score;
    // Without answers the quotient is held between 0.15 and 0.95. Answers then add 0.08, up to
    // 0.98: score 0 gives 0.15 + 0.08 = 0.23, so the lower bound applies before the addition, and
    // 1.2 gives 0.95 + 0.08, cut to 0.98.
    double plain, answered;
  } cases[] = {{1.2, 0.95, 0.98}, {1.5, 0.95, 0.98}, {0, 0.15, 0.23}, {0.6, 0.5, 0.58}};
  for (const auto& c : cases) {
    EXPECT_NEAR(engine.toConfidence(false, c.score), c.plain, 1e-12) << c.score;
    EXPECT_NEAR(engine.toConfidence(true, c.score), c.answered, 1e-12) << c.score;
  }
}

TEST(HealthTriageEngine, AnswersMoveScoresWithinTheirBoundsAndUnknownOnesChangeNothing) {
  HealthTriageEngine engine;
  const HealthScoreTable posture{{"sick_posture", 0.5}, {"normal_appearance", 0.5}};
  const double newcastle = engine.scoreConditions(posture).get("newcastle_disease");
  ASSERT_GT(newcastle, 0.0);
  // The base score must lie below 0.5, since the vaccinated answer takes 0.5 away and the first
  // check below expects the result to stop at 0.
  ASSERT_LT(newcastle, 0.5);
  auto withAnswers = [&](HealthAnswers answers) {
    return engine.scoreConditions(posture, answers).get("newcastle_disease");
  };
  EXPECT_EQ(withAnswers({{"vaccinated_ndv", "yes"}}), 0.0);  // never below 0
  EXPECT_NEAR(withAnswers({{"vaccinated_ndv", "no"}}), newcastle + 0.4, 1e-12);
  // Here the same −0.5 counts in full, because the 0.8 for sudden deaths keeps the total above 0:
  // the net change is +0.3. Stopping at 0 after each answer could give a different total.
  EXPECT_NEAR(withAnswers({{"sudden_deaths", "yes"}, {"vaccinated_ndv", "yes"}}), newcastle + 0.8 - 0.5, 1e-12);
  EXPECT_NEAR(withAnswers({{"sudden_deaths", "yes"}, {"nervous_signs", "yes"}}), 1.5, 1e-12);  // capped
  // Two kinds of unknown are covered: a question id that does not exist, and an option that a real
  // question does not have.
  EXPECT_EQ(engine.scoreConditions(posture, {{"rabies", "yes"}, {"nervous_signs", "maybe"}}),
            engine.scoreConditions(posture));
  const auto assessment =
      engine.assess(HealthLogContext::empty(), HealthScanType::birdExterior, false, posture, {{"rabies", "yes"}});
  // The flag tells that answers were given, not that any of them counted: the only one here is for
  // an unknown question.
  EXPECT_TRUE(assessment.usedFollowUpQuestions());
  // The strongest signal is the normal one (the earlier of a tie is
  // sick_posture, so make normal the strongest): no boost and normal stays.
  const HealthScoreTable normal{{"sick_posture", 0.3}, {"normal_appearance", 0.7}};
  const auto scores = engine.scoreConditions(normal);
  // The normal outcome takes over the signal's 0.7 as it stands.
  EXPECT_NEAR(scores.get("normal"), 0.7, 1e-12);
  // With no boost the score is just 0.09 / 0.8 = 0.1125.
  EXPECT_NEAR(scores.get("respiratory_distress"), 0.3 * 0.3 / 0.8, 1e-12);
}

TEST(HealthTriageEngine, AFaintPhotoIsUnclearAndAlwaysAsks) {
  HealthTriageEngine engine;
  const HealthScoreTable faint{{"normal_appearance", 0.125}, {"unclear_image", 0.875}};
  const auto scores = engine.scoreConditions(faint);
  // The score is 0.85, not the signal's own 0.875.
  EXPECT_EQ(scores.get("unclear"), 0.85);
  EXPECT_TRUE(engine.needsFollowUp(scores, faint));
  // Ranking an empty table still gives one candidate, so taking front() of the result is valid
  // even then.
  EXPECT_EQ(engine.rank({}), (std::vector<HealthConditionCandidate>{{"unclear", "Could not assess clearly", 0.0}}));
  // An id missing from the registry serves as its own label instead of failing.
  EXPECT_EQ(engine.rank({{"rabies", 0.4}}).front().label, "rabies");
}

// --- Questionnaire ----------------------------------------------------------

std::vector<std::string> idsOf(const std::vector<const HealthTriageQuestion*>& questions) {
  std::vector<std::string> ids;
  for (const auto* q : questions) ids.push_back(q->id);
  return ids;
}

TEST(HealthTriageQuestionnaire, APhotosTablesAskTheFirstEightOfThePriorityOrder) {
  HealthTriageEngine engine;
  // The questionnaire holds 18 questions, so both the choice of these eight and their order are
  // checked.
  const std::vector<std::string> firstEight = {"sudden_deaths",          "respiratory_signs",   "nervous_signs",
                                               "bird_age_under_8_weeks", "vaccinated_ndv",      "vaccinated_gumboro",
                                               "nasal_discharge",        "limping_or_foot_sore"};
  HealthVisualSignalExtractor extractor;
  for (auto type : {HealthScanType::droppings, HealthScanType::foot}) {
    // Both scan types see the same brown photo but produce different signal keys, and still lead
    // to the same questions.
    const auto signals = extractor.extract(measured(solid({120, 60, 30})), type);
    EXPECT_EQ(idsOf(HealthTriageQuestionnaire::questionsForSession(engine.scoreConditions(signals), signals)),
              firstEight);
  }
  EXPECT_EQ(engine.followUpQuestionIds(engine.scoreConditions(kLesion), kLesion), firstEight);
}

TEST(HealthTriageQuestionnaire, SmallTablesAskOnlyWhatTheyPointTo) {
  // With nothing to go on, one general question remains rather than an empty list.
  EXPECT_EQ(idsOf(HealthTriageQuestionnaire::questionsForSession({}, {})),
            std::vector<std::string>{"multiple_birds_affected"});
  // A clearly normal photo is the case that asks nothing at all.
  EXPECT_TRUE(HealthTriageQuestionnaire::questionsForSession({{"normal", 0.6}}, {{"normal_appearance", 0.9}}).empty());
  // A signal at exactly 0.2 is strong.
  EXPECT_EQ(idsOf(HealthTriageQuestionnaire::questionsForSession({{"normal", 0.6}},
                                                                 {{"normal_appearance", 0.8}, {"swollen_head", 0.2}})),
            (std::vector<std::string>{"nasal_discharge", "swollen_face"}));
  // The condition's score brings in the question on heat, and the unclear photo adds the general
  // one after it.
  EXPECT_EQ(idsOf(HealthTriageQuestionnaire::questionsForSession({{"heat_stress", 0.3}}, {{"unclear_image", 1.0}})),
            (std::vector<std::string>{"hot_weather_panting", "multiple_birds_affected"}));
  const auto* q = HealthTriageQuestionnaire::questionById("vaccinated_ndv");
  ASSERT_NE(q, nullptr);
  // Options keep their order, and at() throws if the second is missing instead of reading past the
  // end.
  EXPECT_EQ(q->options.at(1).label, "No / unsure");
  EXPECT_EQ(HealthTriageQuestionnaire::questionById("rabies"), nullptr);
  EXPECT_EQ(HealthTriageQuestionnaire::all().size(), 18u);
}

// --- Image-model runner -----------------------------------------------------

// Records what it was given and answers fixed scores.
class FakeClassifier : public ImageClassifier {
 public:
  // seen is optional and not owned: when given, the vector must outlive every run of the
  // classifier.
  FakeClassifier(std::vector<std::string> labels, std::vector<float> scores, std::vector<float>* seen = nullptr)
      : labels_(std::move(labels)), scores_(std::move(scores)), seen_(seen) {}
  const std::vector<std::string>& labels() const override { return labels_; }
  void run(const std::vector<float>& input, std::vector<float>& output) override {
    // Copied, because the input belongs to the caller and the test reads it after the run is over.
    if (seen_) *seen_ = input;
    // The caller sizes the output. The loop stops at the shorter of the two, so scores beyond it
    // are ignored and outputs without a score keep their value.
    for (std::size_t i = 0; i < output.size() && i < scores_.size(); ++i) output[i] = scores_[i];
  }

 private:
  std::vector<std::string> labels_;
  std::vector<float> scores_;
  std::vector<float>* seen_;
};

TEST(HealthTfliteRunner, FeedsThePixelsRowByRowInZeroToOneAndNormalisesTheScores) {
  std::vector<float> seen;
  // The raw scores sum to 8, so 2 and 6 become 0.25 and 0.75. Both are exact in binary, which
  // allows the plain comparison of tables below.
  HealthTfliteRunner runner(std::make_unique<FakeClassifier>(std::vector<std::string>{"pale_comb", "swollen_head"},
                                                             std::vector<float>{2, 6}, &seen));
  // Already at the model's side length and lossless, so each value fed in can be traced to one
  // painted pixel.
  auto photo = png(kSide, kSide, [](int x, int) { return x < 100 ? Rgb{255, 0, 0} : Rgb{0, 51, 255}; });
  const auto scores = runUntilComplete(runner.classifyBytes(photo));
  EXPECT_EQ(scores, (HealthScoreTable{{"pale_comb", 0.25}, {"swollen_head", 0.75}}));
  ASSERT_EQ(seen.size(), std::size_t(kSide) * kSide * 3);
  auto at = [&](int x, int y, int c) { return seen[(std::size_t(y) * kSide + x) * 3 + c]; };
  // Column 10 in row 150 is red. If rows and columns were swapped this place would hold column
  // 150, which is blue, and the check would fail.
  EXPECT_EQ(at(10, 150, 0), 1.0f);
  EXPECT_EQ(at(10, 150, 2), 0.0f);
  EXPECT_EQ(at(120, 0, 0), 0.0f);
  // 51 / 255 = 0.2 has no exact float, unlike the 0 and 1 around it, hence the tolerant
  // comparison.
  EXPECT_FLOAT_EQ(at(120, 0, 1), 0.2f);
  EXPECT_EQ(at(120, 0, 2), 1.0f);
}

TEST(HealthTfliteRunner, AnswersNothingRatherThanFailing) {
  // A decodable photo, so the first three cases can come out empty only because of their
  // classifier or its scores.
  const auto photo = png(20, 20, solid({10, 200, 10}));
  const std::string text = "plain text";
  struct Case {
    const char* what;
    // The unique_ptr makes a case movable but not copyable, so the loop below takes each by
    // reference and moves the classifier out.
    std::unique_ptr<ImageClassifier> classifier;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"no classifier", nullptr, photo},
      {"no labels", std::make_unique<FakeClassifier>(std::vector<std::string>{}, std::vector<float>{1}), photo},
      {"a zero sum", std::make_unique<FakeClassifier>(std::vector<std::string>{"pale_comb"}, std::vector<float>{0}),
       photo},
      {"undecodable bytes",
       std::make_unique<FakeClassifier>(std::vector<std::string>{"pale_comb"}, std::vector<float>{1}),
       std::vector<std::uint8_t>(text.begin(), text.end())},
  };
  for (auto& c : cases) {
    HealthTfliteRunner runner(std::move(c.classifier));
    // An empty table stands for no answer from the model. The text bytes make
    // HealthImageFeatures::fromBytes throw, but the runner must not pass such a failure on.
    EXPECT_TRUE(runUntilComplete(runner.classifyBytes(c.bytes)).empty()) << c.what;
  }
  // Without a classifier the file is not even read.
  HealthTfliteRunner none;
  EXPECT_TRUE(runUntilComplete(none.classifyFile("/nonexistent/photo.jpg")).empty());
}

TEST(HealthTfliteRunner, BlendWeighsTheModelOverTheHeuristic) {
  const HealthScoreTable heuristic{{"pale_comb", 0.2}, {"normal_appearance", 0.8}};
  const auto blended = HealthTfliteRunner::blendSignals(heuristic, {{"pale_comb", 1.0}});
  ASSERT_EQ(keysOf(blended), (std::vector<std::string>{"pale_comb", "normal_appearance"}));
  // The model weighs 0.65 and the heuristic 0.35: 0.35 · 0.2 + 0.65 · 1.0 = 0.72. The key the
  // model lacks keeps 0.35 · 0.8 = 0.28.
  EXPECT_NEAR(blended.get("pale_comb"), 0.72, 1e-12);
  EXPECT_NEAR(blended.get("normal_appearance"), 0.28, 1e-12);
  // A key only the model has comes after the heuristic's.
  const auto extra = HealthTfliteRunner::blendSignals(heuristic, {{"swollen_head", 0.5}, {"pale_comb", 0.5}});
  // The model lists swollen_head first, yet the heuristic's order wins.
  EXPECT_EQ(keysOf(extra), (std::vector<std::string>{"pale_comb", "normal_appearance", "swollen_head"}));
  EXPECT_NEAR(sumOf(extra), 1.0, 1e-12);
  // An empty model table, which is what the runner gives when it has no answer, leaves the
  // heuristic exactly as it was.
  EXPECT_EQ(HealthTfliteRunner::blendSignals(heuristic, {}), heuristic);
  // Weighting alone would leave 0.07 and 0.28. Brought back to a sum of 1 they are 0.2 and 0.8
  // again, so an all-zero model changes nothing.
  EXPECT_NEAR(HealthTfliteRunner::blendSignals(heuristic, {{"pale_comb", 0.0}}).get("pale_comb"), 0.2, 1e-12);
}

}  // namespace
}  // namespace hub::ai::testing
