#pragma once
// The question detail's view: the question with its pills, author, notices
// and sections, the response cards and the related questions. What the
// viewer may do is worked out from the signed-in user at every build.

#include <cstdint>
#include <functional>

#include "core/session/user_model.h"
#include "engine/async/task.h"
#include "engine/ui/ui.h"
#include "features/knowledge/presentation/providers/question_detail_provider.h"

namespace hub::knowledge {

struct ViewerRights {
  bool admin = false;   // the role is exactly "admin"
  bool author = false;  // the user wrote the question
};
ViewerRights viewerRights(const KnowledgeQuestion& question, const UserModel& user);

// What the response cards' and related cards' controls start.
struct ResponseActions {
  std::function<engine::Task<void>(std::int64_t responseId, bool helpful)> rate;
  std::function<engine::Task<void>(std::int64_t responseId)> accept;
  std::function<engine::Task<void>(std::int64_t responseId)> report;
  std::function<void(std::int64_t questionId)> openRelated;
};

engine::Node questionView(engine::BuildContext& context, const QuestionDetail& detail, const ViewerRights& rights,
                          const ResponseActions& actions);

}  // namespace hub::knowledge
