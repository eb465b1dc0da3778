/*
 * Builds the source the question list loads through: a server callback that fetches one numbered
 * page and says whether another follows.
 */
#include "features/knowledge/presentation/providers/knowledge_list_provider.h"

namespace hub::knowledge {

platform::ListSource<KnowledgeQuestion, QuestionQuery> questionListSource(platform::Ref ref) {
  auto service = ref.watch(knowledgeServiceProvider);
  platform::ListSource<KnowledgeQuestion, QuestionQuery> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [service](QuestionQuery query, int page) -> engine::Task<platform::ListPage<KnowledgeQuestion>> {
    // The page argument replaces whatever page the query carried.
    query.page = page;
    auto listing = service->listQuestions(std::move(query));
    QuestionPage answer = co_await listing;
    // False on the last page, where page equals pageCount().
    const bool more = page < answer.pageCount();
    co_return platform::ListPage<KnowledgeQuestion>{
        .rows = std::move(answer.items), .total = answer.total, .hasMore = more};
  };
  return source;
}

}  // namespace hub::knowledge
