#pragma once
// The record actions of a collaboration's detail page (hatch, loss and
// activity records): each sends its request, gives the one-line message
// that says what became of it and loads the page again (the device's copy
// when a hatch or loss record waits on the device). Bound to the page's
// notifier: nothing resumes once it is gone.

#include <cstdint>

#include "features/collaboration/data/collaboration_record_entries.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"

namespace hub::collaboration {

inline constexpr const char* kSavedOffline = "Saved offline. Will sync when online.";
inline constexpr const char* kChangePending = "Change pending approval from another member";
inline constexpr const char* kDeletePending = "Delete pending approval from another member";

engine::Task<RecordOutcome> recordHatch(CollaborationDetailNotifier& detail, HatchEntry entry);
engine::Task<RecordOutcome> recordLoss(CollaborationDetailNotifier& detail, LossEntry entry);
engine::Task<RecordOutcome> addActivity(CollaborationDetailNotifier& detail, ActivityEntry entry);
engine::Task<RecordOutcome> editActivity(CollaborationDetailNotifier& detail, std::int64_t recordId,
                                         ActivityEntry entry);
engine::Task<RecordOutcome> deleteActivity(CollaborationDetailNotifier& detail, std::int64_t recordId);

}  // namespace hub::collaboration
