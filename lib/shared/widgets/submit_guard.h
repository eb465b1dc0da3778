#pragma once
// SubmitGuard: one submit of a form in flight at a time. A press starts the
// submit unless one is running; busy() holds from the press until the
// submit's task has ended, however it ends (saved, refused, failed, or after
// whatever look-up or dialog the submit awaits), so the button built from it
// is insensitive and shows it works meanwhile. A second press that comes
// before the button is rebuilt (two clicks in one frame) is refused too.
//
//   SubmitGuard submit_{*this};                       // a member of the form's state
//   recordSaveButton("Save Record", submit_, [this] { return save(); });
//
// The submit is a member coroutine of the same state, so it and the guard
// end with the state; nothing is touched after the state has gone.

#include <functional>

#include "engine/async/task.h"
#include "engine/ui/ui.h"

namespace hub::widgets {

class SubmitGuard {
 public:
  using Submit = std::function<engine::Task<void>()>;

  explicit SubmitGuard(engine::StateBase& owner) : owner_(owner) {}
  SubmitGuard(const SubmitGuard&) = delete;
  SubmitGuard& operator=(const SubmitGuard&) = delete;

  bool busy() const { return busy_; }

  // Starts `submit` unless one is in flight (then nothing happens). Its
  // failure goes where a detached task's goes.
  void press(Submit submit);

  // The button's callback: none while busy, so the button is insensitive.
  engine::Callback onPressed(Submit submit);

 private:
  // Bound to `owner` (the LifeOwner among its parameters).
  engine::Task<void> run(engine::StateBase& owner, Submit submit);

  engine::StateBase& owner_;
  bool busy_ = false;
};

}  // namespace hub::widgets
