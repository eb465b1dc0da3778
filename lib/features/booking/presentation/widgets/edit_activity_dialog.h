#pragma once
// The "Edit activity" dialog of a client's activity: its summary, which may
// not be left blank ("Enter a summary"). "Save" runs `save` with the trimmed
// text and closes once it succeeded; a failure says "Error: …" and the
// dialog stays. Completes with true when saved.

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::booking {

engine::Task<std::optional<bool>> showEditActivityDialog(engine::BuildContext& context, std::string summary,
                                                         std::function<engine::Task<void>(std::string)> save);

}  // namespace hub::booking
