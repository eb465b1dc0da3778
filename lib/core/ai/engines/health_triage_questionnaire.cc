/*
 * Holds the fixed catalogue of yes/no follow-up questions and picks those that suit a session.
 * Each option carries score deltas per condition, which the triage engine adds when the farmer's
 * answer equals the option's value. Selection gathers question ids from strong visual signals,
 * from conditions in the score table and from a table of defaults, then returns them in catalogue
 * order up to a limit. The catalogue is built once and not changed afterwards, so pointers into it
 * stay valid for the rest of the program.
 */
#include "core/ai/engines/health_triage_questionnaire.h"

#include <algorithm>
#include <array>

namespace hub::ai {

namespace {

using Deltas = std::vector<std::pair<std::string, double>>;

// The values "yes" and "no" are what stored answers are compared with; the labels are only display
// text and may differ, as in "No / unsure". Empty deltas make an answer neutral. Since help comes
// last, a question with help text must spell out the "no" label and deltas as well.
HealthTriageQuestion yesNo(std::string id, std::string text, Deltas yes, std::string noLabel = "No", Deltas no = {},
                           std::optional<std::string> help = std::nullopt) {
  return {std::move(id),
          std::move(text),
          std::move(help),
          HealthQuestionType::yesNo,
          {{"yes", "Yes", std::move(yes)}, {"no", std::move(noLabel), std::move(no)}}};
}

// The order is a priority: questionsForSession walks the list from the top and stops at its limit,
// so moving a question changes which ones are dropped. Ids must be unique, because questionById
// returns the first match. Condition ids in the deltas must match the registry; with an unknown id
// on top, assess would fall back to the "unclear" definition.
std::vector<HealthTriageQuestion> makeQuestions() {
  // Positive deltas speak for a condition and negative ones against it. With "vaccinated_ndv",
  // "yes" takes 0.5 off newcastle_disease and "no" adds 0.4, so the answer moves that score by up
  // to 0.9.
  return {
      yesNo("sudden_deaths", "Have there been sudden deaths without obvious injury?",
            {{"newcastle_disease", 0.8},
             {"avian_influenza_suspect", 0.7},
             {"fowl_cholera", 0.6},
             {"gumboro_ibd", 0.4},
             {"salmonella_suspect", 0.3}},
            "No", {}, "Important for Newcastle disease, AI, and fowl cholera."),
      yesNo("respiratory_signs", "Do birds show coughing, sneezing, rattling, or open-mouth breathing?",
            {{"respiratory_distress", 0.9},
             {"infectious_bronchitis", 0.7},
             {"infectious_coryza", 0.5},
             {"newcastle_disease", 0.5},
             {"avian_influenza_suspect", 0.4}}),
      yesNo("nervous_signs", "Any twisted neck, circling, tremors, or paralysis in affected birds?",
            {{"newcastle_disease", 0.9}, {"marek_disease", 0.7}}),
      yesNo("bird_age_under_8_weeks", "Are most affected birds under 8 weeks old?",
            {{"gumboro_ibd", 0.8}, {"marek_disease", 0.5}, {"salmonella_suspect", 0.4}}),
      yesNo("vaccinated_ndv", "Has the flock been vaccinated against Newcastle disease?", {{"newcastle_disease", -0.5}},
            "No / unsure", {{"newcastle_disease", 0.4}}),
      yesNo("vaccinated_gumboro", "Were chicks vaccinated for Gumboro (IBD) at hatch?", {{"gumboro_ibd", -0.5}},
            "No / unsure", {{"gumboro_ibd", 0.4}}),
      yesNo("nasal_discharge", "Is there foul-smelling nasal or eye discharge?",
            {{"infectious_coryza", 0.9}, {"respiratory_distress", 0.4}}),
      yesNo("limping_or_foot_sore", "Is the bird limping or reluctant to walk?",
            {{"bumblefoot", 0.8}, {"marek_disease", 0.4}, {"fowl_cholera", 0.3}}),
      yesNo("hot_weather_panting", "Has it been very hot, with birds panting or holding wings out?",
            {{"heat_stress", 0.9}, {"watery_diarrhea", 0.3}}),
      yesNo("worms_seen_stool", "Have you seen worm-like strands in droppings?",
            {{"worms_internal", 0.9}, {"anemia_pale_comb", 0.3}}),
      yesNo("hen_straining", "Is a laying hen straining, penguin-walking, or suddenly not laying?",
            {{"egg_binding", 0.95}}),
      yesNo("sour_crop_smell", "Does the crop feel squishy or smell sour?", {{"sour_crop", 0.9}}),
      yesNo("poor_feathering_growth", "Are birds growing slowly or have rough, poor feathering?",
            {{"nutritional_deficiency", 0.8}, {"external_parasites", 0.4}, {"worms_internal", 0.3}}),
      yesNo("night_restlessness", "Are birds restless at night or have red mites on roosts?",
            {{"external_parasites", 0.9}}),
      yesNo("bloody_droppings_confirmed", "Can you confirm fresh blood or mucus in the droppings?",
            {{"coccidiosis", 0.9}}, "No — colour only", {{"coccidiosis", -0.3}, {"brown_enteritis", 0.3}}),
      yesNo("multiple_birds_affected", "Are multiple birds affected (not just one)?",
            {{"newcastle_disease", 0.4},
             {"gumboro_ibd", 0.4},
             {"infectious_coryza", 0.4},
             {"coccidiosis", 0.3},
             {"infectious_bronchitis", 0.3}},
            "No — one bird", {{"egg_binding", 0.3}, {"bumblefoot", 0.3}, {"peck_wounds", 0.3}}),
      yesNo(
          "green_diarrhea", "Is there green, watery diarrhea in several birds?",
          {{"digestive_abnormal", 0.5}, {"newcastle_disease", 0.5}, {"gumboro_ibd", 0.4}, {"salmonella_suspect", 0.4}}),
      yesNo("swollen_face", "Is the face or wattles visibly swollen?",
            {{"infectious_coryza", 0.7}, {"fowl_cholera", 0.5}, {"avian_influenza_suspect", 0.4}}),
  };
}

// Questions that belong to a condition whatever the photo shows. The views point at string
// literals, which live as long as the program.
struct DefaultQuestions {
  std::string_view condition;
  std::vector<std::string_view> questions;
};

// Repeats of what the rules in questionsForSession select are harmless, as its add drops
// duplicates. Each id must exist in the catalogue, or it is silently left out when the final list
// is built.
const std::vector<DefaultQuestions>& defaultQuestions() {
  static const std::vector<DefaultQuestions> table = {
      {"newcastle_disease", {"sudden_deaths", "respiratory_signs", "nervous_signs", "vaccinated_ndv"}},
      {"gumboro_ibd", {"bird_age_under_8_weeks", "vaccinated_gumboro", "green_diarrhea"}},
      {"salmonella_suspect", {"green_diarrhea", "sudden_deaths"}},
      {"fowl_cholera", {"sudden_deaths", "swollen_face"}},
      {"egg_binding", {"hen_straining"}},
      {"heat_stress", {"hot_weather_panting"}},
  };
  return table;
}

// The limit is inclusive: a signal of exactly 0.2 is strong.
bool strong(const HealthScoreTable& signals, std::string_view key) { return signals.get(key) >= 0.2; }

}  // namespace

const std::vector<HealthTriageQuestion>& HealthTriageQuestionnaire::all() {
  static const std::vector<HealthTriageQuestion> questions = makeQuestions();
  return questions;
}

// A linear search over the short catalogue. It gives null for an unknown id, which scoreConditions
// uses to skip the answer.
const HealthTriageQuestion* HealthTriageQuestionnaire::questionById(std::string_view id) {
  for (const auto& q : all())
    if (q.id == id) return &q;
  return nullptr;
}

std::vector<const HealthTriageQuestion*> HealthTriageQuestionnaire::questionsForSession(
    const HealthScoreTable& scores, const HealthScoreTable& signals) {
  std::vector<std::string_view> selected;
  auto add = [&](std::string_view id) {
    // Keeps each id once, since several rules can ask for the same question.
    if (std::find(selected.begin(), selected.end(), id) == selected.end()) selected.push_back(id);
  };
  // Tests presence in the table, not the score: a condition entered with 0 counts as well.
  auto has = [&](std::string_view condition) { return scores.contains(condition); };
  const std::string topSignal = signals.topKey(), topCondition = scores.topKey();

  // Left out only when scores and photo agree on a normal bird; if just one of them says normal,
  // the question is still selected.
  if (!(topCondition == "normal" && topSignal == "normal_appearance")) add("multiple_birds_affected");
  // Here the condition must lead the table; being present in it is not enough.
  if (strong(signals, "bloody_droppings") || topCondition == "coccidiosis") add("bloody_droppings_confirmed");
  if (strong(signals, "watery_droppings") || strong(signals, "green_droppings")) add("green_diarrhea");
  if (strong(signals, "sick_posture") || has("newcastle_disease")) add("sudden_deaths");
  if (has("newcastle_disease") || has("infectious_bronchitis") || has("respiratory_distress") ||
      has("avian_influenza_suspect"))
    add("respiratory_signs");
  if (has("newcastle_disease") || has("marek_disease")) add("nervous_signs");
  if (has("gumboro_ibd") || has("marek_disease")) add("bird_age_under_8_weeks");
  if (has("newcastle_disease")) add("vaccinated_ndv");
  if (has("gumboro_ibd")) add("vaccinated_gumboro");
  // A strongly swollen head selects this question and the next one, while infectious_coryza in the
  // table selects only this one.
  if (strong(signals, "swollen_head") || has("infectious_coryza")) add("nasal_discharge");
  if (strong(signals, "swollen_head")) add("swollen_face");
  if (strong(signals, "bumblefoot_pad") || has("bumblefoot")) add("limping_or_foot_sore");
  if (strong(signals, "watery_droppings") || has("heat_stress")) add("hot_weather_panting");
  if (strong(signals, "worm_like_patterns") || has("worms_internal")) add("worms_seen_stool");
  if (has("egg_binding") || topCondition == "egg_binding") add("hen_straining");
  if (has("sour_crop")) add("sour_crop_smell");
  if (has("nutritional_deficiency") || strong(signals, "feather_damage")) add("poor_feathering_growth");
  if (has("external_parasites")) add("night_restlessness");

  // Adds the fixed questions of each condition in the table, even without a strong signal:
  // salmonella_suspect alone brings in "green_diarrhea" and "sudden_deaths".
  for (const auto& entry : defaultQuestions())
    if (has(entry.condition))
      for (auto id : entry.questions) add(id);
  if (selected.empty() && topSignal == "unclear_image") {
    add("respiratory_signs");
    add("sudden_deaths");
    add("multiple_birds_affected");
  }

  std::vector<const HealthTriageQuestion*> questions;
  // Walks the catalogue rather than the selection, so the order of the add calls above has no
  // effect on the result: "sudden_deaths" comes before "multiple_birds_affected" although it is
  // added later. Beyond the limit, the questions furthest down the catalogue are the ones dropped.
  for (const auto& q : all()) {
    if (questions.size() == kMaxQuestions) break;
    if (std::find(selected.begin(), selected.end(), q.id) != selected.end()) questions.push_back(&q);
  }
  return questions;
}

}  // namespace hub::ai
