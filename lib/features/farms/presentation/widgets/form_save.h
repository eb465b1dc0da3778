#pragma once
// The save of the farm forms: the full-width button, whose action is the
// save, and the sending, which shows a failure as "Error: …".

#include <string>

#include "core/network/api_response.h"
#include "engine/async/task.h"
#include "engine/ui/ui.h"

namespace hub::farms {

// The button with `save` as its action: busy (its spinner before the
// label) from a press until `save` has ended, one save at a time.
engine::Node formSaveButton(std::string label, engine::Action save,
                            engine::Node (*look)(engine::ButtonProps) = engine::FilledButton);

// Awaits `sending`; true when it went through. Bound to `form`, like the
// form's own coroutines.
engine::Task<bool> sendFormSave(engine::StateBase& form, engine::Task<ApiResponse> sending);
// The same for a service's save, which hands back no answer.
engine::Task<bool> sendFormSave(engine::StateBase& form, engine::Task<void> sending);

}  // namespace hub::farms
