#pragma once
// "Report Content": a reason chosen from the five report reasons; "Report"
// is enabled once one is chosen. The reason's key, or none when the dialog
// was cancelled or dismissed.

#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/ui/ui.h"

namespace hub::knowledge {

engine::Task<std::optional<std::string>> showReportDialog(engine::BuildContext& context);

}  // namespace hub::knowledge
