#pragma once
// The add dialog of a market board. "Save" checks the fields first: a
// refused one shows its message and the dialog stays open with its input.

#include <optional>

#include "engine/async/task.h"
#include "engine/ui/component.h"
#include "features/admin/data/board_entry.h"

namespace hub::admin {

// The checked input, or none for "Cancel" and a dismissal.
engine::Task<std::optional<BoardEntryInput>> showBoardEntryDialog(engine::BuildContext& context, MarketIntelKind kind);

}  // namespace hub::admin
