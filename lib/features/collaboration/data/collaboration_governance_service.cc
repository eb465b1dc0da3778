/*
 * Sends a collaboration's governance requests through the API client and reduces each answer to
 * what the caller needs: a parsed detail, a yes or no, or nothing. The two requests that may take
 * effect at once share postForStatus, which extracts the answer's status text, and the replies to
 * removal and deletion requests share answerPath. Nothing here catches an exception, so a failure
 * raised while a call is awaited reaches the caller.
 */
#include "features/collaboration/data/collaboration_governance_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"
#include "features/collaboration/data/collaboration_lists.h"
#include "features/collaboration/data/collaboration_paths.h"

namespace hub::collaboration {

using nlohmann::json;

namespace {

// With "removal-requests", request 7 and approve true, the part handed to collaborationPath is
// "/removal-requests/7/approve".
std::string answerPath(std::int64_t id, const char* what, std::int64_t requestId, bool approve) {
  return collaborationPath(
      id, std::string("/") + what + "/" + std::to_string(requestId) + (approve ? "/approve" : "/reject"));
}

}  // namespace

engine::Task<PendingChangeDetail> CollaborationGovernanceService::pendingChangeDetail(std::int64_t id,
                                                                                      std::int64_t changeId) const {
  // As bytes: the decoded answer would sort the keys, the review shows them as sent.
  RequestOptions options;
  // Goes together with the read of answer.bytes below: change one and the other must follow.
  options.responseType = ResponseType::bytes;
  auto asking = api_->get(collaborationPath(id, "/pending-changes/" + std::to_string(changeId) + "/detail"), {},
                          std::move(options));
  const ApiResponse answer = co_await asking;
  // The view only borrows the bytes of `answer`, which lives in this coroutine until fromBytes has
  // returned; the detail keeps its own strings.
  co_return PendingChangeDetail::fromBytes(
      std::string_view(reinterpret_cast<const char*>(answer.bytes.data()), answer.bytes.size()));
}

engine::Task<void> CollaborationGovernanceService::approvePendingChange(std::int64_t id, std::int64_t changeId) const {
  auto posting = api_->post(collaborationPath(id, "/pending-changes/" + std::to_string(changeId) + "/approve"));
  co_await posting;
}

// Both parameters are taken by value so that the coroutine owns them: the callers store the task
// and await it in a later statement, when a temporary passed by reference would be gone.
engine::Task<std::string> CollaborationGovernanceService::postForStatus(std::string path, RequestData body) const {
  auto posting = api_->post(std::move(path), std::move(body));
  const ApiResponse answer = co_await posting;
  // No status is not a failure: both callers compare the text with one word, so an empty one
  // simply gives them false.
  if (answer.data.is_null()) co_return std::string();
  if (!answer.data.is_object()) throw CollaborationAnswerError("Unexpected response from server");
  const auto status = answer.data.find("status");
  // A status of another type, such as a number, counts as none.
  co_return status != answer.data.end() && status->is_string() ? status->get<std::string>() : std::string();
}

engine::Task<bool> CollaborationGovernanceService::requestMemberRemoval(std::int64_t id,
                                                                        std::int64_t memberUserId) const {
  nlohmann::ordered_json body = {{"member_user_id", memberUserId}};
  auto asking = postForStatus(collaborationPath(id, "/request-member-removal"), orderedJsonBody(body));
  co_return co_await asking == "removed";
}

engine::Task<void> CollaborationGovernanceService::answerRemoval(std::int64_t id, std::int64_t requestId,
                                                                 bool approve) const {
  auto posting = api_->post(answerPath(id, "removal-requests", requestId, approve));
  co_await posting;
}

engine::Task<bool> CollaborationGovernanceService::requestDeletion(std::int64_t id) const {
  auto asking = postForStatus(collaborationPath(id, "/request-deletion"), {});
  // Any other status, an empty one included, gives false: the request raised no error, but the
  // answer did not report the collaboration as cancelled.
  co_return co_await asking == "cancelled";
}

engine::Task<void> CollaborationGovernanceService::answerDeletion(std::int64_t id, std::int64_t requestId,
                                                                  bool approve) const {
  auto posting = api_->post(answerPath(id, "deletion-requests", requestId, approve));
  co_await posting;
}

std::shared_ptr<CollaborationGovernanceService> createCollaborationGovernanceService(platform::Ref ref) {
  return std::make_shared<CollaborationGovernanceService>(ref.watch(apiClientProvider));
}

}  // namespace hub::collaboration
