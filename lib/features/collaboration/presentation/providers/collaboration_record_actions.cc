/*
 * Sends a collaboration's hatch results, losses and activities to the record service and turns
 * each result into a RecordOutcome. Hatches and losses may be saved on the server or on the
 * device, so they pass through afterSave(), which picks the matching refresh and message.
 * Activities have no such choice and start a reload directly; editing and deleting them also
 * report whether the change is pending. Failures end in recordFailed(), and cancellation is passed
 * on.
 */
#include "features/collaboration/presentation/providers/collaboration_record_actions.h"

#include "core/network/format_api_error.h"
#include "engine/async/life.h"
#include "features/collaboration/data/collaboration_record_service.h"

namespace hub::collaboration {

namespace {

// Leaves done at its default of false, which marks the outcome as a failure.
RecordOutcome recordFailed(std::exception_ptr failure) { return {.message = "Error: " + formatApiError(failure)}; }

std::shared_ptr<CollaborationRecordService> recordsOf(CollaborationDetailNotifier& detail) {
  return detail.ref().read(collaborationRecordServiceProvider);
}

// Saved on the server: the page loads again; on the device: its copy shows.
engine::Task<RecordOutcome> afterSave(CollaborationDetailNotifier& detail, offline::SavedWhere where,
                                      const char* onServer) {
  // Device saves show the local copy and wait for it, so the new state is in place before the
  // message. The result of loadLocal() is not used: even with no copy to show, the record was
  // saved and done is true.
  if (where == offline::SavedWhere::device) {
    auto showing = detail.loadLocal();
    co_await showing;
    co_return RecordOutcome{.message = kSavedOffline, .done = true};
  }
  engine::detach(detail.loadAll());
  co_return RecordOutcome{.message = onServer, .done = true};
}

}  // namespace

engine::Task<RecordOutcome> recordHatch(CollaborationDetailNotifier& detail, HatchEntry entry) {
  // The shared pointer stays in the coroutine's frame, so the service outlives the awaited
  // request.
  auto records = recordsOf(detail);
  offline::SavedWhere where;
  try {
    auto saving = records->recordHatch(detail.id(), std::move(entry));
    where = co_await saving;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return recordFailed(std::current_exception());
  }
  // Outside the try on purpose of order: the record is saved by now, so trouble while refreshing
  // is not reported as a failed save.
  auto after = afterSave(detail, where, "Hatch result recorded");
  co_return co_await after;
}

engine::Task<RecordOutcome> recordLoss(CollaborationDetailNotifier& detail, LossEntry entry) {
  auto records = recordsOf(detail);
  offline::SavedWhere where;
  try {
    auto saving = records->recordLoss(detail.id(), std::move(entry));
    where = co_await saving;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return recordFailed(std::current_exception());
  }
  // Same steps as a hatch result: `where` has been set by the finished save and decides between
  // the reload and the device's copy.
  auto after = afterSave(detail, where, "Loss recorded");
  co_return co_await after;
}

engine::Task<RecordOutcome> addActivity(CollaborationDetailNotifier& detail, ActivityEntry entry) {
  auto records = recordsOf(detail);
  try {
    auto adding = records->addActivity(detail.id(), std::move(entry));
    co_await adding;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return recordFailed(std::current_exception());
  }
  // Reached only after the request succeeded; a failure has returned above and leaves the page as
  // it is.
  engine::detach(detail.loadAll());
  co_return RecordOutcome{.message = "Activity recorded", .done = true};
}

engine::Task<RecordOutcome> editActivity(CollaborationDetailNotifier& detail, std::int64_t recordId,
                                         ActivityEntry entry) {
  auto records = recordsOf(detail);
  bool pending = false;
  try {
    auto editing = records->editActivity(detail.id(), recordId, std::move(entry));
    pending = co_await editing;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return recordFailed(std::current_exception());
  }
  engine::detach(detail.loadAll());
  // A pending edit also sets done and reloads: the request went through, and only the message
  // tells that the change still waits.
  co_return RecordOutcome{.message = pending ? kChangePending : "Activity updated", .done = true};
}

engine::Task<RecordOutcome> deleteActivity(CollaborationDetailNotifier& detail, std::int64_t recordId) {
  auto records = recordsOf(detail);
  bool pending = false;
  try {
    auto deleting = records->deleteActivity(detail.id(), recordId);
    // True when the delete is waiting rather than carried out; it changes the message below and
    // nothing else.
    pending = co_await deleting;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    co_return recordFailed(std::current_exception());
  }
  engine::detach(detail.loadAll());
  co_return RecordOutcome{.message = pending ? kDeletePending : "Activity deleted", .done = true};
}

}  // namespace hub::collaboration
