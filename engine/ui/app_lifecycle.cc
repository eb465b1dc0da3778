/*
 * Holds one process-wide lifecycle state, stored before listeners are notified so they read the
 * new one.
 */
#include "engine/ui/app_lifecycle.h"

namespace engine {

AppLifecycle& AppLifecycle::instance() {
  static AppLifecycle lifecycle;
  return lifecycle;
}

void AppLifecycle::report(LifecycleState state) {
  if (state == state_) return;
  state_ = state;
  notifyListeners();
}

}  // namespace engine
