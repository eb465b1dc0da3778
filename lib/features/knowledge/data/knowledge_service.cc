/*
 * Wraps the knowledge endpoints in coroutines that build a path and a body, await the API client
 * and turn the answer into records. Reads check the answer's shape first and throw when it is
 * wrong, so a caller gets either records or an exception; actions such as rating or reporting
 * await the call and ignore its answer. Bodies whose keys should keep their order are built as
 * ordered_json and go through orderedJsonBody().
 */
#include "features/knowledge/data/knowledge_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"
#include "core/utils/text.h"
#include "platform/json/json_values.h"

namespace hub::knowledge {

using nlohmann::json;

namespace {

std::string questionPath(std::int64_t id) { return "/knowledge/requests/" + std::to_string(id); }
std::string responsePath(std::int64_t id) { return "/knowledge/responses/" + std::to_string(id); }

// Returns the very reference it was given, so the answer must outlive the result; callers keep the
// response in a local for that reason.
const json& objectAnswer(const json& body) {
  if (!body.is_object()) throw std::runtime_error("The answer is not a record");
  return body;
}

// The elements of an array that are objects; an answer that is no array fails.
template <typename Record>
std::vector<Record> recordsOf(const json& array) {
  if (!array.is_array()) throw std::runtime_error("The answer is not a list");
  std::vector<Record> out;
  for (const auto& item : array) {
    // One entry of another kind fails the whole list; it is not skipped, so a caller never gets a
    // list that is silently shorter.
    if (!item.is_object()) throw std::runtime_error("The answer holds an entry that is not a record");
    out.push_back(Record::fromJson(item));
  }
  return out;
}

}  // namespace

// ordered_json keeps the keys in the order they are added here, where plain json would sort them
// by name.
nlohmann::ordered_json questionPayload(const QuestionDraft& draft) {
  nlohmann::ordered_json body;
  body["category"] = draft.category;
  body["title"] = trim(draft.title);
  body["problem_description"] = trim(draft.problemDescription);
  // The optional texts are tested after trimming, so one of spaces only sends no key at all.
  if (auto tried = trim(draft.actionsTried); !tried.empty()) body["actions_tried"] = tried;
  if (auto symptoms = trim(draft.observedSymptoms); !symptoms.empty()) body["observed_symptoms"] = symptoms;
  if (draft.farmId) body["farm_id"] = *draft.farmId;
  return body;
}

// Page 2 of category "housing" with the search "ammonia" gives page, page_size, category and
// search, in that order. An empty search is left out.
QueryParameters KnowledgeService::listParameters(const QuestionQuery& query) {
  QueryParameters params = {{"page", std::to_string(query.page)}, {"page_size", std::to_string(kQuestionPageSize)}};
  if (query.category) params.emplace_back("category", *query.category);
  // The discover list takes no search, so a search text left in the query is ignored there; the
  // category still applies.
  if (!query.discover && query.search && !query.search->empty()) params.emplace_back("search", *query.search);
  return params;
}

engine::Task<QuestionPage> KnowledgeService::listQuestions(QuestionQuery query) {
  // The copy lives in the coroutine's frame, so the client is not read through the member again
  // after a suspension.
  auto api = api_;
  const std::string path = query.discover ? "/knowledge/discover" : "/knowledge/requests";
  auto request = api->get(path, listParameters(query));
  const ApiResponse response = co_await request;
  const json& body = objectAnswer(response.data);
  QuestionPage page;
  // Missing or null items mean an empty page, but any other value that is not an array throws in
  // recordsOf().
  if (const json* items = platform::member(body, "items"); items && !items->is_null()) {
    page.items = recordsOf<KnowledgeQuestion>(*items);
  }
  // A missing or unreadable total counts as 0, which makes pageCount() 0 even when items came in.
  if (const json* total = platform::member(body, "total")) page.total = platform::asInt(*total).value_or(0);
  co_return page;
}

// Takes a finished body, such as questionPayload() makes, and sends it without trimming or
// checking it.
engine::Task<void> KnowledgeService::askQuestion(nlohmann::ordered_json payload) {
  auto api = api_;
  auto request = api->post("/knowledge/requests", orderedJsonBody(payload));
  co_await request;
}

engine::Task<KnowledgeQuestion> KnowledgeService::getQuestion(std::int64_t id) {
  auto api = api_;
  auto request = api->get(questionPath(id));
  const ApiResponse response = co_await request;
  co_return KnowledgeQuestion::fromJson(objectAnswer(response.data));
}

// This answer is a bare array, unlike the related questions, which sit under a key of an object.
engine::Task<std::vector<KnowledgeResponse>> KnowledgeService::getResponses(std::int64_t id) {
  auto api = api_;
  auto request = api->get(questionPath(id) + "/responses");
  const ApiResponse response = co_await request;
  co_return recordsOf<KnowledgeResponse>(response.data);
}

engine::Task<std::vector<RelatedQuestion>> KnowledgeService::getRelated(std::int64_t id) {
  auto api = api_;
  auto request = api->get(questionPath(id) + "/related");
  const ApiResponse response = co_await request;
  const json* requests = platform::member(objectAnswer(response.data), "requests");
  // No "requests" value means no related questions and is not an error; an answer that is no
  // object at all still throws.
  if (!requests || requests->is_null()) co_return std::vector<RelatedQuestion>{};
  co_return recordsOf<RelatedQuestion>(*requests);
}

engine::Task<void> KnowledgeService::respond(std::int64_t questionId, std::string actionTaken, std::string duration,
                                             std::string observedOutcome) {
  nlohmann::ordered_json body;
  body["action_taken"] = trim(actionTaken);
  const std::string shownDuration = trim(duration);
  // A blank duration is sent as an explicit null, where questionPayload() leaves blank texts out
  // altogether.
  body["duration"] = shownDuration.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(shownDuration);
  body["observed_outcome"] = trim(observedOutcome);
  auto api = api_;
  auto request = api->post(questionPath(questionId) + "/responses", orderedJsonBody(body));
  co_await request;
}

engine::Task<void> KnowledgeService::rateResponse(std::int64_t responseId, bool helpful) {
  auto api = api_;
  auto request = api->post(responsePath(responseId) + "/rate", json{{"helpful", helpful}});
  co_await request;
}

engine::Task<void> KnowledgeService::acceptResponse(std::int64_t responseId) {
  auto api = api_;
  auto request = api->post(responsePath(responseId) + "/accept");
  co_await request;
}

// The reason goes out exactly as given, without the trimming that respond() does. The id is read
// together with the target type, since questions and responses are numbered by separate paths.
engine::Task<void> KnowledgeService::report(ReportTarget target, std::int64_t targetId, std::string reason) {
  nlohmann::ordered_json body;
  body["target_type"] = reportTargetType(target);
  body["target_id"] = targetId;
  body["reason"] = reason;
  auto api = api_;
  auto request = api->post("/knowledge/flags", orderedJsonBody(body));
  co_await request;
}

engine::Task<void> KnowledgeService::hideQuestion(std::int64_t id) {
  auto api = api_;
  auto request = api->post(questionPath(id) + "/hide");
  co_await request;
}

// Uses the same address as getQuestion(); only the HTTP method differs.
engine::Task<void> KnowledgeService::deleteQuestion(std::int64_t id) {
  auto api = api_;
  auto request = api->del(questionPath(id));
  co_await request;
}

std::shared_ptr<KnowledgeService> createKnowledgeService(platform::Ref ref) {
  return std::make_shared<KnowledgeService>(ref.watch(apiClientProvider));
}

}  // namespace hub::knowledge
