#pragma once
// The knowledge list, one numbered page of 20 at a time, for the filters
// the page hands over: the page shown is always the one last asked for.

#include "features/knowledge/data/knowledge_question.h"
#include "features/knowledge/data/knowledge_service.h"
#include "platform/state/list_notifier.h"

namespace hub::knowledge {

using QuestionList = platform::ListNotifier<KnowledgeQuestion, QuestionQuery>;

platform::ListSource<KnowledgeQuestion, QuestionQuery> questionListSource(platform::Ref ref);

inline const auto questionListProvider = platform::NotifierProvider<QuestionList>::autoDispose(
    [] { return std::make_unique<QuestionList>(questionListSource); }, "questionListProvider");

}  // namespace hub::knowledge
