#pragma once
// confirmDeleteDialog: the client book's "Delete …?" question, whose "Delete"
// button runs `remove` itself and stays busy until it ends. True when it ran;
// false when cancelled or dismissed; a failure of `remove` reaches the caller.

#include <functional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::booking {

engine::Task<bool> confirmDeleteDialog(engine::BuildContext& context, std::string title, std::string message,
                                       std::function<engine::Task<void>()> remove);

}  // namespace hub::booking
