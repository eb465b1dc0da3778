#pragma once
// The two halves of a pass. Each step records its own failures per row or
// per request; what escapes is a failure outside those guards.

#include "core/offline/sync_pass.h"
#include "engine/async/task.h"

namespace hub::offline {

engine::Task<void> pushLocalChanges(SyncPass& pass);
engine::Task<void> pullServerChanges(SyncPass& pass);

}  // namespace hub::offline
