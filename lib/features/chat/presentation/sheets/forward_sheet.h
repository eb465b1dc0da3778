#pragma once
// The forward sheet: a draggable sheet (30 to 95 % of the height, opening
// at 60 %) searching the users (400 ms after the last change, the signed-in
// user never listed); a tap closes it with the chosen user's id.

#include <cstdint>
#include <optional>

#include "engine/async/task.h"
#include "engine/ui/ui.h"

namespace hub::chat {

engine::Task<std::optional<std::int64_t>> showForwardSheet(engine::BuildContext& context,
                                                           std::optional<std::int64_t> leaveOut);

}  // namespace hub::chat
