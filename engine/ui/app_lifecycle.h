#pragma once
// Where the application stands towards the user. The host reports changes
// (the GTK host from its window's focus and visibility); components listen.

#include "engine/ui/listenable.h"

namespace engine {

// In front and focused (resumed), shown but not focused (inactive), hidden or
// minimised (paused), going away (detached).
enum class LifecycleState { resumed, inactive, paused, detached };

class AppLifecycle final : public ChangeNotifier {
 public:
  // The process-wide source.
  static AppLifecycle& instance();

  LifecycleState state() const { return state_; }
  // A new state notifies the listeners; the same state again does not.
  void report(LifecycleState state);

 private:
  LifecycleState state_ = LifecycleState::resumed;
};

}  // namespace engine
