#pragma once
// One console request sent from a page or dialog: awaits it and, when it
// fails, shows `failurePrefix` and the error's text as the transient message.
// Bound to `owner`: nothing is shown once it has left the screen.

#include <string>

#include "engine/async/task.h"
#include "engine/ui/component.h"

namespace hub::admin {

// True when the request succeeded.
engine::Task<bool> sendReported(engine::StateBase& owner, engine::Task<void> sending,
                                std::string failurePrefix = "Error: ");

}  // namespace hub::admin
