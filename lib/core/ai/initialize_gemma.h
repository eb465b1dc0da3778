#pragma once
// Start-up hook of the on-device language-model runtime.

#include "engine/async/task.h"

namespace hub::ai {

// This desktop build carries no on-device language model, so there is
// nothing to initialise; the entry point still awaits it in its place.
engine::Task<void> initializeGemmaIfSupported();

}  // namespace hub::ai
