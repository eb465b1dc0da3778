#pragma once
// KnowledgeResponse: one answer to a question as the detail page reads it.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "features/knowledge/data/knowledge_question.h"
#include "platform/intl/date_time.h"

namespace hub::knowledge {

struct KnowledgeResponse {
  std::optional<std::int64_t> id;
  std::optional<KnowledgeAuthor> author;
  std::string actionTaken;
  std::optional<std::string> duration;  // only when not empty
  std::string observedOutcome;
  bool isAccepted = false;  // only the value true counts
  double score = 0;
  double authorReliabilityScore = 0;  // per cent
  std::int64_t helpfulCount = 0;
  std::int64_t notHelpfulCount = 0;
  std::optional<platform::DateTime> createdAt;

  // "12 pts": the score rounded to a whole number.
  std::string scoreText() const;
  // "87% reliable", only for a score above 0.
  std::optional<std::string> reliabilityText() const;

  static KnowledgeResponse fromJson(const nlohmann::json& object);
};

}  // namespace hub::knowledge
