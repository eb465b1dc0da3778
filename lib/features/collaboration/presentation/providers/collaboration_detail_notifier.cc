/*
 * Loads one collaboration into the notifier's state and runs the page's invitation, invite and
 * settings actions. loadAll() replaces the life held in load_ and starts fullLoad(), which
 * publishes a loading state first and then the server's data, an invited view, the device's copy
 * or an error. showLocal() is the shared way to the device's copy, used by the failed load and by
 * loadLocal(). The actions send one request, turn a failure into a message, and on success start a
 * load without waiting for it or show the local copy. lastLists_ links the two paths: a completed
 * server load fills it and showLocal() reads it.
 */
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

#include "core/network/api_request_error.h"
#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/utils/text.h"
#include "engine/async/life.h"
#include "features/collaboration/data/collaboration_service.h"

namespace hub::collaboration {

namespace {

constexpr int kForbidden = 403;

std::string errorText(std::exception_ptr failure) { return "Error: " + formatApiError(failure); }

// Rethrows to learn the type, so it needs a pointer that holds an exception. Only an
// ApiRequestError with status 403 counts; anything else gives false.
bool forbidden(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiRequestError& e) {
    return e.statusCode() == kForbidden;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<std::int64_t> CollaborationDetailNotifier::userId() {
  const auto& user = ref().read(authProvider).user;
  return user ? std::optional<std::int64_t>(user->id) : std::nullopt;
}

std::optional<std::int64_t> CollaborationDetailNotifier::myMemberId() {
  if (!state().hasValue()) return std::nullopt;
  const auto* member = state().value()->collaboration.memberFor(userId(), true);
  return member ? member->id : std::nullopt;
}

// The new life is stored before fullLoad() is called, so the reference it gets stays valid until
// the next loadAll() or the notifier's end.
engine::Task<void> CollaborationDetailNotifier::loadAll() {
  load_ = std::make_unique<LoadLife>();  // the load before, if any, ends unheard
  return fullLoad(*load_, *this);
}

engine::Task<void> CollaborationDetailNotifier::fullLoad(LoadLife&, CollaborationDetailNotifier& self) {
  self.setState(CollaborationDetailState::loading());
  const std::int64_t id = self.id_;
  auto service = self.ref().read(collaborationServiceProvider);
  // Kept outside the handlers because C++ does not allow co_await inside a catch block: the
  // handlers only store the exception, and the awaiting follow-up runs after them.
  std::exception_ptr failure;
  try {
    std::optional<Collaboration> collaboration;
    try {
      auto asking = service->collaboration(id);
      collaboration = co_await asking;
    } catch (const engine::Cancelled&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (!collaboration) {
      const auto user = self.userId();
      // The invited view needs both a 403 and a signed-in user. Any other failure is rethrown to
      // the outer handler and ends at the device's copy or the error.
      if (!forbidden(failure) || !user) std::rethrow_exception(failure);
      std::optional<InviteInfo> info;
      try {
        auto asking = service->inviteInfo(id);
        info = co_await asking;
      } catch (const engine::Cancelled&) {
        throw;
      } catch (...) {
      }
      // A failed or empty invitation answer was swallowed above, so the failure reported is the
      // first one, from asking for the collaboration.
      if (!info || !info->memberId) std::rethrow_exception(failure);
      CollaborationDetail invited{.invitedView = true};
      invited.collaboration.name = info->name;
      // The one member pairs the viewer's user id with the invitation's member id, which is what
      // myMemberId() looks up when the viewer accepts or declines.
      invited.collaboration.members.push_back({.id = info->memberId, .userId = user, .status = "invited"});
      self.setState(CollaborationDetailState::data(std::move(invited)));
      co_return;
    }
    // Reads *collaboration, so it must come before the move into `detail` below. A failure to keep
    // the copy reaches the outer handler like a failed request.
    auto keeping = service->cache().keepCopy(id, *collaboration);
    const KeptCopy kept = co_await keeping;
    CollaborationDetail detail{.collaboration = std::move(*collaboration)};
    // If reading the copy fails or finds nothing, the server's values stay on screen, but
    // changesWaiting remains true.
    if (kept == KeptCopy::localChange) {
      // The device's change is what goes up next: show it, not the server's older values.
      detail.changesWaiting = true;
      try {
        auto reading = service->cache().cached(id);
        const auto copy = co_await reading;
        if (copy) {
          auto& shown = detail.collaboration;
          shown.name = copy->collaboration.name;
          shown.purpose = copy->collaboration.purpose;
          shown.status = copy->collaboration.status;
          shown.distributionMode = copy->collaboration.distributionMode;
          shown.currency = copy->collaboration.currency;
        }
      } catch (const engine::Cancelled&) {
        throw;
      } catch (...) {
      }
    }
    // Not guarded like the pending changes: if the lists fail, the whole load falls back to the
    // device's copy even though the collaboration itself arrived.
    auto listing = service->lists(id);
    detail.lists = co_await listing;
    try {
      auto asking = service->pendingChanges(id);
      detail.lists.pendingChanges = co_await asking;
    } catch (const engine::Cancelled&) {
      throw;
    } catch (...) {
      // The page works without them.
    }
    // Copied before `detail` is moved into the state. An invited view returns earlier and leaves
    // lastLists_ as it was.
    self.lastLists_ = detail.lists;
    self.setState(CollaborationDetailState::data(std::move(detail)));
    co_return;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  auto showing = self.showLocal();
  const bool shown = co_await showing;
  // The error appears only when the device has no copy or its copy could not be read; otherwise
  // the failure stays unmentioned and fromDevice marks what is shown.
  if (!shown) self.setState(CollaborationDetailState::error(failure));
}

engine::Task<bool> CollaborationDetailNotifier::loadLocal() { return showLocal(); }

// Returns false both for a missing copy and for a failed read, and leaves the state untouched
// then, so the caller decides what to show.
engine::Task<bool> CollaborationDetailNotifier::showLocal() {
  auto service = ref().read(collaborationServiceProvider);
  std::optional<CachedCollaboration> copy;
  try {
    auto reading = service->cache().cached(id_);
    copy = co_await reading;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return false;
  }
  if (!copy) co_return false;
  CollaborationDetail detail{.collaboration = std::move(copy->collaboration), .fromDevice = true};
  detail.lists = std::move(copy->lists);
  // The lists the device does not keep stay as they were.
  if (lastLists_) {
    const auto& before = *lastLists_;
    detail.lists.pendingDeletion = before.pendingDeletion;
    detail.lists.pendingRemovals = before.pendingRemovals;
    detail.lists.activityRecords = before.activityRecords;
    detail.lists.pendingChanges = before.pendingChanges;
  }
  const auto& sync = detail.collaboration.localSyncStatus;
  // No status and "synced" both mean nothing is waiting; any other text sets the flag.
  detail.changesWaiting = sync && *sync != "synced";
  setState(CollaborationDetailState::data(std::move(detail)));
  co_return true;
}

engine::Task<CollaborationOutcome> CollaborationDetailNotifier::answerInvitation(bool accept) {
  const auto memberId = myMemberId();
  // Without a member id no request is sent, and the outcome has an empty message and leaves the
  // page open.
  if (!memberId) co_return CollaborationOutcome{};
  // Read before the request, since the state may be replaced while the answer is awaited.
  const bool invitedView = state().hasValue() && state().value()->invitedView;
  auto service = ref().read(collaborationServiceProvider);
  try {
    auto answering = service->answerInvitation(*memberId, accept);
    co_await answering;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return CollaborationOutcome{.message = errorText(std::current_exception())};
  }
  CollaborationOutcome outcome{.message = accept ? "Invite accepted" : "Invite declined"};
  // After declining from the invited view there is nothing to load again. Accepting from it goes
  // on to loadAll(), which asks for the collaboration anew.
  if (!accept && invitedView) {
    outcome.close = true;
    co_return outcome;
  }
  engine::detach(loadAll());
  co_return outcome;
}

engine::Task<CollaborationOutcome> CollaborationDetailNotifier::invite(std::string email, std::string phone) {
  email = trim(email);
  phone = trim(phone);
  // Checked after trimming, so two fields of blanks count as empty and send nothing.
  if (email.empty() && phone.empty()) co_return CollaborationOutcome{.message = "Enter email or phone"};
  auto service = ref().read(collaborationServiceProvider);
  try {
    auto inviting = service->inviteByContact(id_, email, phone);
    co_await inviting;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return CollaborationOutcome{.message = errorText(std::current_exception())};
  }
  engine::detach(loadAll());
  co_return CollaborationOutcome{.message = "Invite sent"};
}

engine::Task<CollaborationOutcome> CollaborationDetailNotifier::updateSettings(
    std::optional<std::string> status, std::optional<std::string> distributionMode) {
  auto service = ref().read(collaborationServiceProvider);
  offline::SavedWhere where;
  try {
    auto saving = service->saveSettings(id_, std::move(status), std::move(distributionMode));
    where = co_await saving;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return CollaborationOutcome{.message = errorText(std::current_exception())};
  }
  // A change kept on the device is shown from there, and awaited, so the screen is updated before
  // the message is returned. The server path returns its message while the load still runs.
  if (where == offline::SavedWhere::device) {
    auto showing = loadLocal();
    co_await showing;
    co_return CollaborationOutcome{.message = "Saved offline. Will sync when online."};
  }
  engine::detach(loadAll());
  co_return CollaborationOutcome{.message = "Settings updated"};
}

}  // namespace hub::collaboration
