#pragma once
// The dialogs of a collaboration's hatch, loss and activity records. Each
// checks what was typed when its confirm button is pressed: a refused field
// shows its message under it and the dialog stays with what was typed; a
// failed request says so and stays too. The confirm button is busy until
// the request has its answer; the dialog closes once it succeeded, with the
// message the page shows. None: cancelled.

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration_activity.h"
#include "features/collaboration/data/collaboration_record_entries.h"
#include "features/collaboration/presentation/providers/collaboration_record_actions.h"

namespace hub::collaboration {

template <typename Entry>
using RecordSend = std::function<engine::Task<RecordOutcome>(Entry)>;

// "Record hatch result".
engine::Task<std::optional<std::string>> showHatchRecordDialog(engine::BuildContext& context,
                                                               RecordSend<HatchEntry> send);
// "Record loss"; the value in `currency`.
engine::Task<std::optional<std::string>> showLossRecordDialog(engine::BuildContext& context, std::string currency,
                                                              RecordSend<LossEntry> send);
// "Add activity": the kind from the six, the value in `currency`.
engine::Task<std::optional<std::string>> showAddActivityDialog(engine::BuildContext& context, std::string currency,
                                                               RecordSend<ActivityEntry> send);
// "Edit Activity": the record's six values as received, the kind free text.
engine::Task<std::optional<std::string>> showEditActivityDialog(engine::BuildContext& context,
                                                                const ActivityRecord& record,
                                                                RecordSend<ActivityEntry> send);

}  // namespace hub::collaboration
