/*
 * Turns visual signals, farm-log signals and answers into ranked conditions and a finding.
 * scoreConditions builds the score table, rank sorts it, and toConfidence maps the winning score
 * to the confidence that sets the finding's severity. visionResultFromSignals runs this without
 * answers and decides on follow-up questions; assess runs it again once the answers are there. No
 * state is kept between the two, so the caller passes the same signals and log context each time.
 */
#include "core/ai/engines/health_triage_engine.h"

#include <algorithm>
#include <string_view>

#include "core/ai/engines/health_condition_registry.h"
#include "core/ai/engines/health_triage_questionnaire.h"
#include "core/ai/engines/visual_label_conditions.h"

namespace hub::ai {

namespace {

// The condition the strongest visual signal boosts: its default condition,
// except for a normal appearance, which boosts nothing.
std::string_view boostedCondition(std::string_view signal) {
  // An empty view tells scoreConditions to boost nothing; a signal without a row in the label
  // table ends the same way.
  if (signal == "normal_appearance") return {};
  for (const auto& row : visualLabelConditions())
    if (row.label == signal) return row.condition;
  return {};
}

}  // namespace

HealthScoreTable HealthTriageEngine::scoreConditions(const HealthScoreTable& visualSignals,
                                                     const HealthAnswers& answers,
                                                     const HealthLogContext* logContext) const {
  const HealthScoreTable logSignals = logContext ? HealthScoreTable(logContext->toSignalScores()) : HealthScoreTable();
  HealthScoreTable scores;
  for (const auto& definition : HealthConditionRegistry::all()) {
    if (definition.id == "unclear") continue;
    double weighted = 0, total = 0;
    // The score is a weighted mean over visual and log weights together. A log weight counts in
    // the total even when its signal scores 0: visual 0.6 at weight 1.0 plus a silent log signal
    // at weight 0.5 gives 0.6 / 1.5 = 0.4.
    for (const auto& [key, weight] : definition.visualWeights) {
      weighted += visualSignals.get(key) * weight;
      total += weight;
    }
    for (const auto& [key, weight] : definition.logWeights) {
      weighted += logSignals.get(key) * weight;
      total += weight;
    }
    if (total > 0) scores.set(definition.id, std::clamp(weighted / total, 0.0, 1.0));
  }

  // Answers shift scores additively, and the clamp applies after each delta, so order can matter:
  // 0.5 + 0.8 + 0.9 stops at 1.5 and a later −0.5 leaves 1.0, while −0.5 first gives 0 and then
  // 1.5. Unknown question ids and unknown answer values change nothing.
  for (const auto& [questionId, answer] : answers) {
    const HealthTriageQuestion* question = HealthTriageQuestionnaire::questionById(questionId);
    if (!question) continue;
    for (const auto& option : question->options) {
      if (option.value != answer) continue;
      for (const auto& [condition, delta] : option.deltas)
        scores.set(condition, std::clamp(scores.get(condition) + delta, 0.0, 1.5));
    }
  }

  if (scores.empty()) {
    scores.set("unclear", 1.0);
    return scores;
  }
  // The strongest visual signal (the earlier on a tie).
  const std::string strongestKey = visualSignals.topKey();
  const double strongest = visualSignals.get(strongestKey);
  const std::string_view boosted = boostedCondition(strongestKey);
  // A clear leading signal lifts its own condition beyond the weighted mean: a condition at 0.3
  // with a signal of 0.5 rises by 0.425 to 0.725.
  if (!boosted.empty() && strongest > 0.16)
    scores.set(boosted, std::clamp(scores.get(boosted) + 0.85 * strongest, 0.0, 1.0));
  // With a problem signal in the lead above 0.18, "normal" is removed so that it cannot win or
  // appear among the alternates.
  if (strongestKey != "normal_appearance" && strongestKey != "unclear_image" && strongest > 0.18)
    scores.erase("normal");

  double top = 0;
  bool first = true;
  for (const auto& [id, score] : scores) {
    if (first || score > top) top = score;
    first = false;
  }
  // Both must hold: no condition stands out, and the photo is unclear or its best signal is weak.
  // The 0.85 then outranks the other entries, which are all below 0.18 and stay as alternates.
  if (top < 0.18 && (strongestKey == "unclear_image" || strongest < 0.14)) {
    scores.set("unclear", 0.85);
    return scores;
  }
  // The scoring loop skips "unclear", but the boost writes whichever condition the label table
  // names, so the entry is removed once the scores are good enough to judge.
  scores.erase("unclear");
  return scores;
}

// The result has at least one entry even for an empty table; assess and needsFollowUp rely on that
// when they take front(). An id missing from the registry shows its id as the title.
std::vector<HealthConditionCandidate> HealthTriageEngine::rank(const HealthScoreTable& scores) const {
  if (scores.empty()) return {{"unclear", "Could not assess clearly", 0.0}};
  std::vector<HealthScoreTable::Entry> sorted = scores.entries();
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<HealthConditionCandidate> ranked;
  ranked.reserve(sorted.size());
  for (auto& [id, score] : sorted) {
    const HealthConditionDefinition* definition = HealthConditionRegistry::get(id);
    ranked.push_back({id, definition ? definition->title : id, score});
  }
  return ranked;
}

// A score of 0.6 gives 0.5, or 0.58 with answers; the maximum 1.5 is capped at 0.95, or 0.98 with
// answers. The result stays below 1 however strong the evidence.
double HealthTriageEngine::toConfidence(bool hasAnswers, double score) const {
  double c = std::clamp(score / 1.2, 0.15, 0.95);
  if (hasAnswers) c = std::clamp(c + 0.08, 0.2, 0.98);
  return c;
}

bool HealthTriageEngine::needsFollowUp(const HealthScoreTable& scores, const HealthScoreTable& visualSignals) const {
  const auto ranked = rank(scores);
  if (ranked.empty()) return true;
  const HealthConditionCandidate& top = ranked.front();
  if (top.id == "unclear") return true;
  // Stands before the checks below, so a well-scored "normal" ends the session even with a close
  // runner-up.
  if (top.id == "normal" && top.score >= 0.55) return false;
  const HealthConditionDefinition* definition = HealthConditionRegistry::get(top.id);
  if (definition && definition->alwaysAskFollowUp) return true;
  if (top.score < (definition ? definition->threshold : 0.55)) return true;
  // A near tie needs answers to settle it: with the top at 0.70, a second at 0.60 is above 0.58
  // and asks, one at 0.55 does not.
  if (ranked.size() > 1 && ranked[1].score > top.score - 0.12) return true;
  return visualSignals.get("unclear_image") > 0.35;
}

std::vector<std::string> HealthTriageEngine::followUpQuestionIds(const HealthScoreTable& scores,
                                                                 const HealthScoreTable& visualSignals) const {
  std::vector<std::string> ids;
  for (const auto* q : HealthTriageQuestionnaire::questionsForSession(scores, visualSignals)) ids.push_back(q->id);
  return ids;
}

HealthAssessmentResult HealthTriageEngine::assess(const HealthLogContext& logContext, HealthScanType scanType,
                                                  bool usedImageModel, const HealthScoreTable& visualSignals,
                                                  const HealthAnswers& answers) const {
  const auto ranked = rank(scoreConditions(visualSignals, answers, &logContext));
  const HealthConditionCandidate& top = ranked.front();
  const HealthConditionDefinition* definition = HealthConditionRegistry::get(top.id);
  // The "unclear" entry must stay in the registry: it is the last resort here, and the pointer is
  // used without another check.
  if (!definition) definition = HealthConditionRegistry::get("unclear");
  HealthAssessmentResult result;
  result.scanType = scanType;
  result.finding = definition->toFinding(toConfidence(!answers.empty(), top.score));
  // Index 0 is the finding itself, so the alternates are ranks two to four, or fewer.
  for (std::size_t i = 1; i < ranked.size() && i <= 3; ++i) result.alternates.push_back(ranked[i]);
  result.usedImageModel = usedImageModel;
  result.usedFarmLogs = logContext.hasLogs;
  result.answers = answers;
  result.visualSignals = visualSignals;
  return result;
}

HealthVisionResult HealthTriageEngine::visionResultFromSignals(const HealthLogContext& logContext,
                                                               std::vector<HealthVisionPrediction> predictions,
                                                               HealthScanType scanType, bool usedImageModel,
                                                               const HealthScoreTable& visualSignals) const {
  const HealthScoreTable scores = scoreConditions(visualSignals, {}, &logContext);
  HealthVisionResult result;
  result.scanType = scanType;
  result.predictions = std::move(predictions);
  result.needsFollowUp = needsFollowUp(scores, visualSignals);
  if (result.needsFollowUp) result.followUpQuestionIds = followUpQuestionIds(scores, visualSignals);
  // assess scores again with the same signals and no answers, so the finding and the follow-up
  // decision rest on equal scores.
  result.finding = assess(logContext, scanType, usedImageModel, visualSignals).finding;
  result.usedImageModel = usedImageModel;
  result.visualSignals = visualSignals;
  return result;
}

}  // namespace hub::ai
