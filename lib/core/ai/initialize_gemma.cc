/*
 * Supplies a start-up task that completes without doing any work.
 */
#include "core/ai/initialize_gemma.h"

namespace hub::ai {

engine::Task<void> initializeGemmaIfSupported() { co_return; }

}  // namespace hub::ai
