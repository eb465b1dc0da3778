#pragma once
// KnowledgeService: the one client of the "/knowledge/" endpoints. One
// request per operation; ids enter paths only as integers. Answers are
// checked for their shape and read into records; failures (a status outside
// 200-299, no connection, a time-out, a wrong shape) raise for the page.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "engine/async/task.h"
#include "features/knowledge/data/knowledge_question.h"
#include "features/knowledge/data/knowledge_response.h"
#include "features/knowledge/data/knowledge_vocabulary.h"
#include "platform/state/provider.h"

namespace hub::knowledge {

// What the list asks: a page from 1 and the filters. Discover mode reads
// resolved knowledge and never sends the search.
struct QuestionQuery {
  int page = 1;
  std::optional<std::string> category;
  std::optional<std::string> search;
  bool discover = false;
  bool operator==(const QuestionQuery&) const = default;
};

inline constexpr int kQuestionPageSize = 20;

// The question payload, keys in this order: "category", "title",
// "problem_description" (both trimmed), "actions_tried" and
// "observed_symptoms" (trimmed, only when not empty), "farm_id" (only when
// a farm was chosen).
struct QuestionDraft {
  std::string category;
  std::string title;
  std::string problemDescription;
  std::string actionsTried;
  std::string observedSymptoms;
  std::optional<std::int64_t> farmId;
};
nlohmann::ordered_json questionPayload(const QuestionDraft& draft);

class KnowledgeService {
 public:
  explicit KnowledgeService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The query the list sends for `query` (page, page size, category, search).
  static QueryParameters listParameters(const QuestionQuery& query);

  // GET "/knowledge/requests", or "/knowledge/discover" in discover mode:
  // "items" (empty when missing) and "total" (0 when missing).
  engine::Task<QuestionPage> listQuestions(QuestionQuery query);
  // POST "/knowledge/requests" with the payload; the answer is not read.
  engine::Task<void> askQuestion(nlohmann::ordered_json payload);
  // GET "/knowledge/requests/<id>": a question record.
  engine::Task<KnowledgeQuestion> getQuestion(std::int64_t id);
  // GET ".../<id>/responses": a bare array of response records.
  engine::Task<std::vector<KnowledgeResponse>> getResponses(std::int64_t id);
  // GET ".../<id>/related": its "requests".
  engine::Task<std::vector<RelatedQuestion>> getRelated(std::int64_t id);
  // POST ".../<id>/responses" {"action_taken", "duration" (null when blank),
  // "observed_outcome"}, each trimmed.
  engine::Task<void> respond(std::int64_t questionId, std::string actionTaken, std::string duration,
                             std::string observedOutcome);
  // POST "/knowledge/responses/<id>/rate" {"helpful"}.
  engine::Task<void> rateResponse(std::int64_t responseId, bool helpful);
  // POST "/knowledge/responses/<id>/accept", no body.
  engine::Task<void> acceptResponse(std::int64_t responseId);
  // POST "/knowledge/flags" {"target_type", "target_id", "reason"}.
  engine::Task<void> report(ReportTarget target, std::int64_t targetId, std::string reason);
  // POST "/knowledge/requests/<id>/hide", no body.
  engine::Task<void> hideQuestion(std::int64_t id);
  // DELETE "/knowledge/requests/<id>".
  engine::Task<void> deleteQuestion(std::int64_t id);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<KnowledgeService> createKnowledgeService(platform::Ref ref);

inline const auto knowledgeServiceProvider =
    platform::Provider<std::shared_ptr<KnowledgeService>>(createKnowledgeService, "knowledgeServiceProvider");

}  // namespace hub::knowledge
