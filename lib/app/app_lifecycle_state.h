#pragma once
// Where the application stands towards the user: in front (resumed), shown
// but not focused (inactive), hidden (paused), or going away (detached).

namespace hub {

enum class AppLifecycleState { resumed, inactive, paused, detached };

}  // namespace hub
