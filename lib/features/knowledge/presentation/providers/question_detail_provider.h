#pragma once
// One question with its responses and related questions, read by three
// requests sent together. Invalidating it reads all three again; only the
// newest read is shown.

#include <cstdint>
#include <vector>

#include "features/knowledge/data/knowledge_question.h"
#include "features/knowledge/data/knowledge_response.h"
#include "platform/state/future_provider.h"

namespace hub::knowledge {

struct QuestionDetail {
  KnowledgeQuestion question;
  std::vector<KnowledgeResponse> responses;
  std::vector<RelatedQuestion> related;
};

engine::Task<QuestionDetail> fetchQuestionDetail(platform::Ref ref, std::int64_t id);

inline const auto questionDetailProvider =
    platform::FutureProvider<QuestionDetail>::family<std::int64_t>(fetchQuestionDetail, true);

}  // namespace hub::knowledge
