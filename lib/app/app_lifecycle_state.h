#pragma once
// Where the application stands towards the user: in front (resumed), shown
// but not focused (inactive), hidden (paused), or going away (detached).
// The engine owns the states and their source.

#include "engine/ui/app_lifecycle.h"

namespace hub {

using AppLifecycleState = engine::LifecycleState;

}  // namespace hub
