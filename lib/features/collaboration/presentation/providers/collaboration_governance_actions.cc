/*
 * Runs the approvals, removals and deletions of a collaboration through the governance service and
 * words their results. Each action takes the service and the collaboration's id from the notifier,
 * wraps its request in a lambda and hands it to governed(), which awaits it, starts a reload and
 * builds the message from the answer. Requests that answer nothing pass through done() first.
 * reviewPendingChange() stays outside this path because it only reads.
 */
#include "features/collaboration/presentation/providers/collaboration_governance_actions.h"

#include <functional>

#include "core/network/format_api_error.h"
#include "engine/async/life.h"
#include "features/collaboration/data/collaboration_governance_service.h"

namespace hub::collaboration {

namespace {

std::shared_ptr<CollaborationGovernanceService> governanceOf(CollaborationDetailNotifier& detail) {
  return detail.ref().read(collaborationGovernanceServiceProvider);
}

// Runs `request`; on success says `message(answer)` and loads the page again.
template <typename T>
engine::Task<RecordOutcome> governed(CollaborationDetailNotifier& detail, std::function<engine::Task<T>()> request,
                                     std::function<std::string(const T&)> message) {
  // Empty until the request succeeds; the failure path returns first, so the dereference at the
  // end always finds a value.
  std::optional<T> answer;
  try {
    // The request is created inside the try, so an exception thrown while creating it becomes a
    // message too.
    auto asking = request();
    answer = co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return RecordOutcome{.message = "Error: " + formatApiError(std::current_exception())};
  }
  // Starts the reload without waiting, so the message is returned while the page is still loading.
  engine::detach(detail.loadAll());
  co_return RecordOutcome{.message = message(*answer), .done = true};
}

// Gives a void request a value, since governed() stores its answer in a std::optional<T> and T
// cannot be void. The true carries no meaning, and the message lambdas for these requests ignore
// it.
engine::Task<bool> done(engine::Task<void> request) {
  co_await request;
  co_return true;
}

}  // namespace

// Fills either `detail` or `message`, never both, so a caller can tell success by whether `detail`
// is set. Nothing is loaded again, as nothing has changed.
engine::Task<ReviewOutcome> reviewPendingChange(CollaborationDetailNotifier& detail, std::int64_t changeId) {
  auto governance = governanceOf(detail);
  try {
    auto asking = governance->pendingChangeDetail(detail.id(), changeId);
    PendingChangeDetail read = co_await asking;
    co_return ReviewOutcome{.detail = std::move(read)};
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return ReviewOutcome{.message = "Error: " + formatApiError(std::current_exception())};
  }
}

engine::Task<RecordOutcome> approvePendingChange(CollaborationDetailNotifier& detail, std::int64_t changeId) {
  auto governance = governanceOf(detail);
  const auto id = detail.id();
  // <bool> must be written out: T cannot be deduced from a lambda passed as a std::function. The
  // request lambda copies the service pointer and the ids, so it holds what it needs itself.
  auto asking = governed<bool>(
      detail, [=] { return done(governance->approvePendingChange(id, changeId)); },
      [](const bool&) { return std::string("Change approved and applied"); });
  co_return co_await asking;
}

engine::Task<RecordOutcome> requestMemberRemoval(CollaborationDetailNotifier& detail, std::int64_t memberUserId) {
  auto governance = governanceOf(detail);
  const auto id = detail.id();
  // The answer is used directly, without done(), because it picks the message: true means the
  // member is already removed, false that the removal waits for approval. Both are successes with
  // done set.
  auto asking = governed<bool>(
      detail, [=] { return governance->requestMemberRemoval(id, memberUserId); },
      [](const bool& removed) {
        return std::string(removed ? "Member removed." : "Removal request sent. Waiting for approval.");
      });
  co_return co_await asking;
}

engine::Task<RecordOutcome> answerRemoval(CollaborationDetailNotifier& detail, std::int64_t requestId, bool approve) {
  auto governance = governanceOf(detail);
  const auto id = detail.id();
  // `approve` goes to the service and also picks the message. A rejection that went through is
  // still a success: it reloads the page and sets done.
  auto asking = governed<bool>(
      detail, [=] { return done(governance->answerRemoval(id, requestId, approve)); },
      [approve](const bool&) { return std::string(approve ? "Removal approved" : "Removal request rejected"); });
  co_return co_await asking;
}

engine::Task<RecordOutcome> requestDeletion(CollaborationDetailNotifier& detail) {
  auto governance = governanceOf(detail);
  const auto id = detail.id();
  // As with a member's removal, the answer tells the two successes apart: true for cancelled at
  // once, false for waiting on approval.
  auto asking = governed<bool>(
      detail, [=] { return governance->requestDeletion(id); },
      [](const bool& cancelled) {
        return std::string(cancelled ? "Collaboration cancelled." : "Deletion request sent. Waiting for approval.");
      });
  co_return co_await asking;
}

engine::Task<RecordOutcome> answerDeletion(CollaborationDetailNotifier& detail, std::int64_t requestId, bool approve) {
  auto governance = governanceOf(detail);
  const auto id = detail.id();
  auto asking = governed<bool>(
      detail, [=] { return done(governance->answerDeletion(id, requestId, approve)); },
      [approve](const bool&) {
        return std::string(approve ? "Deletion approved. Collaboration cancelled." : "Deletion request rejected");
      });
  co_return co_await asking;
}

}  // namespace hub::collaboration
