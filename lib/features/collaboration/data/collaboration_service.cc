/*
 * Turns calls on a collaboration into HTTP requests and checks the JSON that comes back. The reads
 * share getData and then pull their part out by its shape, so an answer of another shape throws
 * before a page sees it. Two writes also use the device: saveSettings asks the server first and
 * turns to the cache when unreachable says that no answer came, while createCollaboration writes
 * the cache first and leaves the sending to the sync.
 */
#include "features/collaboration/data/collaboration_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/api_request_error.h"
#include "engine/async/life.h"
#include "features/collaboration/data/collaboration_paths.h"

namespace hub::collaboration {

using nlohmann::json;

// True means that no answer came, not that the server never got the request: a receive time-out
// counts as well. saveSettings keeps a change on the device for these kinds alone.
bool unreachable(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiRequestError& e) {
    switch (e.kind()) {
      case ApiErrorKind::connectionTimeout:
      case ApiErrorKind::sendTimeout:
      case ApiErrorKind::receiveTimeout:
      case ApiErrorKind::connectionError: return true;
      default: return false;
    }
  } catch (...) {
    return false;
  }
}

engine::Task<bool> CollaborationService::online() const { return saving_.online(); }

// Takes the path by value so that the coroutine owns it; lists starts ten of these from
// temporaries that are gone before the first answer.
engine::Task<json> CollaborationService::getData(std::string path) const {
  auto asking = api_->get(std::move(path));
  auto response = co_await asking;
  co_return std::move(response.data);
}

engine::Task<std::vector<Collaboration>> CollaborationService::listCollaborations() const {
  auto asking = getData(kCollaborationsPath);
  const json answer = co_await asking;
  std::vector<Collaboration> items;
  for (const json& item : wrappedItems(answer, "collaborations")) {
    auto c = Collaboration::fromJson(item);
    // An item without an id cannot be addressed in a later request, so items with the ids 4, none
    // and 9 give a list of 4 and 9.
    if (c.id) items.push_back(std::move(c));
  }
  co_return items;
}

engine::Task<Collaboration> CollaborationService::collaboration(std::int64_t id) const {
  auto asking = getData(collaborationPath(id));
  const json answer = co_await asking;
  co_return Collaboration::fromJson(objectOrNone(answer, "collaboration").value_or(json::object()));
}

engine::Task<InviteInfo> CollaborationService::inviteInfo(std::int64_t id) const {
  auto asking = getData(collaborationPath(id, "/invite-info"));
  const json answer = co_await asking;
  co_return InviteInfo::fromJson(objectOrNone(answer, "invitation").value_or(json::object()));
}

engine::Task<CollaborationLists> CollaborationService::lists(std::int64_t id) const {
  // All ten go out before the first answer is awaited.
  std::vector<engine::Task<json>> asking;
  // The place in this list is the index into answers below: "/contributions" is 0,
  // "/activity-records" is 9. A suffix put in the middle shifts the index of those after it.
  for (const char* suffix : {"/contributions", "/sales", "/expenses", "/hatch-records", "/loss-records", "/payouts",
                             "/profit/preview", "/pending-deletion", "/pending-removals", "/activity-records"})
    asking.push_back(getData(collaborationPath(id, suffix)));
  auto all = engine::whenAll(std::move(asking));
  const auto answers = co_await all;
  CollaborationLists lists;
  lists.contributions = wrappedItems(answers[0], "contributions");
  lists.sales = bareItems(answers[1], "sales");
  lists.expenses = bareItems(answers[2], "expenses");
  lists.hatchRecords = bareItems(answers[3], "hatch records");
  lists.lossRecords = bareItems(answers[4], "loss records");
  lists.payouts = bareItems(answers[5], "payouts");
  lists.profitPreview = objectOrNone(answers[6], "profit preview");
  lists.pendingDeletion = objectOrNone(answers[7], "pending deletion");
  lists.pendingRemovals = bareItems(answers[8], "pending removals");
  lists.activityRecords = bareItems(answers[9], "activity records");
  co_return lists;
}

engine::Task<Records> CollaborationService::pendingChanges(std::int64_t id) const {
  auto asking = getData(collaborationPath(id, "/pending-changes"));
  const json answer = co_await asking;
  co_return wrappedItems(answer, "pending changes");
}

engine::Task<void> CollaborationService::answerInvitation(std::int64_t memberId, bool accept) const {
  auto posting = api_->post(invitationAnswerPath(memberId, accept));
  co_await posting;
}

engine::Task<void> CollaborationService::inviteByContact(std::int64_t id, const std::string& email,
                                                         const std::string& phone) const {
  // Starts as an object, so two empty entries still send {} and not null.
  json body = json::object();
  if (!email.empty()) body["email"] = email;
  if (!phone.empty()) body["phone"] = phone;
  auto posting = api_->post(collaborationPath(id, "/invite-by-contact"), std::move(body));
  co_await posting;
}

engine::Task<void> CollaborationService::updateSettings(std::int64_t id, std::optional<std::string> status,
                                                        std::optional<std::string> distributionMode) const {
  // A setting left out has no key at all: a status of "active" alone sends {"status": "active"},
  // which says nothing about the distribution mode.
  json body = json::object();
  if (status) body["status"] = *status;
  if (distributionMode) body["distribution_mode"] = *distributionMode;
  auto patching = api_->patch(collaborationPath(id), std::move(body));
  co_await patching;
}

engine::Task<offline::SavedWhere> CollaborationService::saveSettings(
    std::int64_t id, std::optional<std::string> status, std::optional<std::string> distributionMode) const {
  // Carries the failure out of the handler, since C++ allows no co_await inside a catch block and
  // the device's write has to be awaited.
  std::exception_ptr failure;
  try {
    // Passes copies of status and distributionMode, as the fallback below still needs them.
    auto patching = updateSettings(id, status, distributionMode);
    co_await patching;
    co_return offline::SavedWhere::server;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  // A refusal is the server's answer: nothing is kept to send again.
  if (!unreachable(failure)) std::rethrow_exception(failure);
  auto saving = cache_->saveSettings(id, std::move(status), std::move(distributionMode));
  const bool saved = co_await saving;
  // No copy on the device took the change, so the request's failure is raised and no sync is
  // scheduled.
  if (!saved) std::rethrow_exception(failure);
  saving_.scheduleSync();
  co_return offline::SavedWhere::device;
}

engine::Task<offline::SavedWhere> CollaborationService::createCollaboration(std::string name, std::string purpose,
                                                                            std::string currency) const {
  // The row is the create: the push sends it once, with its own key, and
  // looks it up before any resend.
  auto creating = cache_->createCollaboration(std::move(name), std::move(purpose), std::move(currency));
  // A failed write ends the call here, before any sync is scheduled.
  co_await creating;
  bool isOnline = false;
  try {
    auto asking = saving_.online();
    isOnline = co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    // Saved all the same; the next pass decides.
  }
  if (isOnline) saving_.scheduleSync();
  // The server result means that a sync was scheduled while online, not that the push has
  // finished; a failed online check gives device.
  co_return isOnline ? offline::SavedWhere::server : offline::SavedWhere::device;
}

std::shared_ptr<CollaborationService> createCollaborationService(platform::Ref ref) {
  return std::make_shared<CollaborationService>(ref.watch(apiClientProvider), offline::OfflineSaving::of(ref),
                                                std::make_shared<CollaborationCache>());
}

}  // namespace hub::collaboration
