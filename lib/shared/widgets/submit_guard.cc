#include "shared/widgets/submit_guard.h"

#include <exception>
#include <utility>

namespace hub::widgets {

using namespace engine;

// When the owner goes while the submit runs, this frame is never resumed and
// clears nothing.
Task<void> SubmitGuard::run(StateBase& owner, Submit submit) {
  std::exception_ptr failure;
  try {
    auto running = submit();
    co_await running;
  } catch (...) {
    failure = std::current_exception();
  }
  owner.setState([this] { busy_ = false; });
  if (failure) std::rethrow_exception(failure);
}

void SubmitGuard::press(Submit submit) {
  if (busy_ || !submit) return;
  // Set before the submit's first step, so that a press that comes while it
  // runs (even one queued before the rebuild) finds it busy.
  owner_.setState([this] { busy_ = true; });
  auto running = run(owner_, std::move(submit));
  detach(std::move(running));
}

Callback SubmitGuard::onPressed(Submit submit) {
  if (busy_) return Callback();
  return [this, submit = std::move(submit)] { press(submit); };
}

}  // namespace hub::widgets
