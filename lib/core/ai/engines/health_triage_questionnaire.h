#pragma once
// HealthTriageQuestionnaire: the 18 fixed yes/no questions about the flock,
// the choice of at most eight of them for one scan, and the score change each
// answer makes to the conditions.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ai/health_score_table.h"

namespace hub::ai {

enum class HealthQuestionType { yesNo };

struct HealthTriageAnswerOption {
  // "yes" or "no": what is stored as the answer.
  std::string value;
  std::string label;
  // Condition id → signed change, in order; empty for an answer that changes nothing.
  std::vector<std::pair<std::string, double>> deltas;
};

struct HealthTriageQuestion {
  std::string id;
  std::string text;
  std::optional<std::string> helpText;
  HealthQuestionType type = HealthQuestionType::yesNo;
  // "yes" first, then "no".
  std::vector<HealthTriageAnswerOption> options;
};

class HealthTriageQuestionnaire {
 public:
  static constexpr std::size_t kMaxQuestions = 8;

  // All 18, in priority order.
  static const std::vector<HealthTriageQuestion>& all();
  // None for an id that is not one of the 18.
  static const HealthTriageQuestion* questionById(std::string_view id);
  // At most eight, in priority order.
  static std::vector<const HealthTriageQuestion*> questionsForSession(const HealthScoreTable& scores,
                                                                      const HealthScoreTable& signals);
};

}  // namespace hub::ai
