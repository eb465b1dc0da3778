#include "features/knowledge/presentation/providers/question_detail_provider.h"

#include "features/knowledge/data/knowledge_service.h"

namespace hub::knowledge {

engine::Task<QuestionDetail> fetchQuestionDetail(platform::Ref ref, std::int64_t id) {
  auto service = ref.read(knowledgeServiceProvider);
  // Started together, awaited together: each is awaited even when another
  // failed, so none is left running for a page that shows the failure.
  auto question = service->getQuestion(id);
  auto responses = service->getResponses(id);
  auto related = service->getRelated(id);
  QuestionDetail detail;
  std::exception_ptr failure;
  try {
    detail.question = co_await question;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    detail.responses = co_await responses;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    detail.related = co_await related;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
  co_return detail;
}

}  // namespace hub::knowledge
