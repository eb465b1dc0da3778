/*
 * Scores a photo's pixel statistics against the patterns that fit its scan type, then scales the
 * scores into shares of 1. A logistic formula per pattern gives a raw score, extraction normalises
 * the set, and ranking attaches display labels to the strongest three. Formula order survives
 * every step and settles ties. The functions hold no state, so equal statistics give equal tables.
 */
#include "core/ai/engines/health_visual_signals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace hub::ai {

namespace {

// Squeezes any finite sum into the range 0 to 1; a sum of 0 gives 0.5, so the constant in each
// formula shifts where a pattern passes the halfway mark.
double sigma(double x) { return 1.0 / (1.0 + std::exp(-x)); }

// Each score is computed on its own, so a table does not add up to 1 yet. For a foot photo with
// mean 0.6 and dark 0.1, normal_appearance is sigma(0.5), about 0.62, whatever the other patterns
// score.
HealthScoreTable rawSignals(const HealthImageFeatures& f, HealthScanType type) {
  const double red = f.redRatio, brown = f.brownRatio, green = f.greenRatio, yellow = f.yellowRatio,
               white = f.whiteRatio, dark = f.darkRatio, mean = f.meanBrightness, edge = f.edgeDensity,
               sd = f.brightnessStdDev;
  switch (type) {
    case HealthScanType::droppings:
      return {{"bloody_droppings", sigma(8 * red + 2 * sd - 0.5)},
              {"green_droppings", sigma(5 * green + 0.5 * mean - 0.6)},
              {"watery_droppings", sigma(3 * (1 - sd) + 1.5 * mean - 1.5)},
              {"white_urate_excess", sigma(5 * white - 2 * brown - 0.5)},
              {"brown_abnormal_droppings", sigma(4 * brown + red - 0.4)},
              {"worm_like_patterns", sigma(3 * edge + 2 * dark - 0.5)},
              {"normal_appearance", sigma(2 * brown + white + mean - 1)}};
    case HealthScanType::birdExterior:
      return {{"fowl_pox_lesion", sigma(3 * yellow + 2 * edge - 0.5)},
              {"swollen_head", sigma(2 * sd + mean - 0.8)},
              {"feather_damage", sigma(2 * edge + dark + sd - 0.6)},
              {"sick_posture", sigma(3 * dark - mean + sd - 0.3)},
              {"pale_comb", sigma(2 * white + mean - 1.2)},
              {"cyanotic_comb", sigma(3 * dark + 0.5 * green - red - 0.2)},
              {"normal_appearance", sigma(mean + red - dark - 0.3)}};
    case HealthScanType::lesionCloseup:
      return {
          {"fowl_pox_lesion", sigma(4 * yellow + 2 * edge - 0.6)},  {"peck_wound", sigma(4 * red + edge - 0.5)},
          {"hemorrhagic_lesion", sigma(3 * red + 2 * dark - 0.3)},  {"scaly_leg_texture", sigma(3 * sd + edge - 0.4)},
          {"bumblefoot_pad", sigma(2 * dark + 2 * red + sd - 0.5)}, {"normal_appearance", sigma(mean - red - 0.2)}};
    case HealthScanType::combCloseup:
      return {{"fowl_pox_lesion", sigma(3 * yellow + 2 * edge)},
              {"pale_comb", sigma(3 * white + mean - 1)},
              {"cyanotic_comb", sigma(3 * dark - red)},
              {"swollen_head", sigma(2 * sd + red - 0.3)},
              {"normal_appearance", sigma(red + mean - 0.5)}};
    case HealthScanType::foot:
      return {{"bumblefoot_pad", sigma(3 * dark + 2 * red + sd - 0.4)},
              {"scaly_leg_texture", sigma(4 * sd + edge - 0.3)},
              {"peck_wound", sigma(2 * red + edge - 0.2)},
              {"normal_appearance", sigma(mean - dark)}};
  }
  // Reached only by a value outside the five enumerators. The empty table then leaves extract with
  // normal_appearance 0.1 and unclear_image 0.7, which normalise to 0.125 and 0.875.
  return {};
}

// Every key used in the formulas above needs a row here, or it would be displayed as "Unclear
// image". Row order has no effect on the lookups.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kLabels = {{
    {"bloody_droppings", "Bloody droppings pattern"},
    {"green_droppings", "Green droppings pattern"},
    {"watery_droppings", "Watery droppings pattern"},
    {"white_urate_excess", "Excess white urates"},
    {"brown_abnormal_droppings", "Abnormal brown droppings"},
    {"worm_like_patterns", "Possible worms in droppings"},
    {"fowl_pox_lesion", "Lesion / scab pattern"},
    {"peck_wound", "Wound / peck injury"},
    {"bumblefoot_pad", "Foot pad swelling pattern"},
    {"scaly_leg_texture", "Scaly leg texture"},
    {"pale_comb", "Pale comb pattern"},
    {"cyanotic_comb", "Dark / cyanotic comb"},
    {"swollen_head", "Swollen head pattern"},
    {"feather_damage", "Feather damage"},
    {"sick_posture", "Sick bird appearance"},
    {"hemorrhagic_lesion", "Hemorrhagic lesion"},
    {"normal_appearance", "Normal appearance"},
}};

}  // namespace

// The fallback also serves "unclear_image", which has no row of its own.
std::string healthVisualSignalLabel(std::string_view key) {
  for (const auto& [k, label] : kLabels)
    if (k == key) return std::string(label);
  return "Unclear image";
}

bool isLabelledHealthVisualSignal(std::string_view key) {
  return std::any_of(kLabels.begin(), kLabels.end(), [&](const auto& entry) { return entry.first == key; });
}

HealthScoreTable HealthVisualSignalExtractor::extract(const HealthImageFeatures& features,
                                                      HealthScanType scanType) const {
  HealthScoreTable raw = rawSignals(features, scanType);
  double strongest = 0;
  for (const auto& [key, score] : raw) strongest = std::max(strongest, score);
  if (strongest < 0.15) {
    // Overwrites normal_appearance in its existing place, while unclear_image joins at the end.
    raw.set("normal_appearance", 0.1);
    raw.set("unclear_image", 0.7);
  }
  double sum = 0;
  for (const auto& [key, score] : raw) sum += score;
  // Written as a negation so that NaN leaves here too: a single NaN score makes the sum NaN, and
  // every comparison with NaN is false.
  if (!(sum > 0)) return {{"unclear_image", 1.0}};
  std::vector<HealthScoreTable::Entry> normalised;
  // Raw scores 0.4, 0.6, 0.5 and 0.5 sum to 2 and become 0.2, 0.3, 0.25 and 0.25. Shares depend on
  // how many patterns a scan type has: an even split is 0.25 for the four of a foot photo but
  // about 0.14 for the seven of droppings.
  for (const auto& [key, score] : raw) normalised.emplace_back(key, score / sum);
  return HealthScoreTable(std::move(normalised));
}

std::vector<HealthVisionPrediction> HealthVisualSignalExtractor::topPredictions(const HealthScoreTable& signals) const {
  std::vector<HealthScoreTable::Entry> sorted = signals.entries();
  // Sorts a copy, so the caller's table keeps its order. The sort must be stable for equal scores
  // to stay in table order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<HealthVisionPrediction> top;
  for (std::size_t i = 0; i < sorted.size() && i < 3; ++i)
    top.push_back({sorted[i].first, healthVisualSignalLabel(sorted[i].first), sorted[i].second});
  return top;
}

}  // namespace hub::ai
