#pragma once
// Task<T>: an eager coroutine. It starts running when called (like a future),
// can be awaited once, and carries exceptions to its awaiter. A task whose
// Task object is dropped without being awaited is detached; if it fails, the
// error goes to the uncaught-error handler (engine/async/uncaught.h).

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/uncaught.h"

namespace engine {

template <typename T = void>
class Task;

namespace detail {

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
struct TaskState {
  std::optional<Stored<T>> value;
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
  bool done = false;
  bool retrieved = false;
  bool handleAlive = true;

  // Marks the state complete and hands back whoever waits for it.
  std::coroutine_handle<> finish() {
    done = true;
    if (!continuation && !handleAlive && error && !retrieved) {
      retrieved = true;
      reportUncaughtError(error);
    }
    return std::exchange(continuation, nullptr);
  }

  Stored<T> take() {
    retrieved = true;
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
};

template <typename T>
struct PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
      auto st = self.promise().state;  // keep the state beyond the frame
      self.destroy();
      auto next = st->finish();
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
 public:
  using State = detail::TaskState<T>;

  struct promise_type : detail::PromiseBase<T> {
    Task get_return_object() { return Task(this->state); }
    template <typename U>
      requires std::is_convertible_v<U&&, T>
    void return_value(U&& v) {
      this->state->value.emplace(std::forward<U>(v));
    }
  };

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
  Task(Task&& o) noexcept : state_(std::move(o.state_)) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      release();
      state_ = std::move(o.state_);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { release(); }

  bool valid() const { return state_ != nullptr; }
  bool isReady() const { return state_ && state_->done; }
  bool hasFailed() const { return state_ && state_->done && state_->error; }
  // The result of a finished task (rethrows its error). Only once.
  T result() { return state_->take(); }

  auto operator co_await() && noexcept { return Awaiter{state_}; }
  auto operator co_await() & noexcept { return Awaiter{state_}; }

 private:
  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->continuation = h; }
    T await_resume() { return state->take(); }
  };

  void release() {
    if (!state_) return;
    state_->handleAlive = false;
    if (state_->done && state_->error && !state_->retrieved) {
      state_->retrieved = true;
      reportUncaughtError(state_->error);
    }
    state_.reset();
  }

  std::shared_ptr<State> state_;
};

template <>
struct Task<void>::promise_type : detail::PromiseBase<void> {
  Task get_return_object() { return Task(this->state); }
  void return_void() { this->state->value.emplace(); }
};

template <>
inline void Task<void>::Awaiter::await_resume() {
  state->take();
}

template <>
inline void Task<void>::result() {
  state_->take();
}

// A task that has already finished with a value.
template <typename T>
Task<T> ready(T value) {
  co_return value;
}
inline Task<void> ready() { co_return; }

// Awaits every task in order; all of them run concurrently already, since
// tasks are eager. Rethrows the first failure after awaiting that task.
template <typename T>
Task<std::vector<T>> whenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& t : tasks) results.push_back(co_await t);
  co_return results;
}
inline Task<void> whenAll(std::vector<Task<void>> tasks) {
  for (auto& t : tasks) co_await t;
}

}  // namespace engine
