#pragma once
// Task<T>: an eager coroutine. It starts running when called (like a future),
// can be awaited once, and carries exceptions to its awaiter. A task nobody
// awaits is started with detach(task); if it fails, the error goes to the
// uncaught-error handler (engine/async/uncaught.h).
//
// A task coroutine bound to a LifeOwner (engine/async/life.h: member
// coroutines of states, notifiers and GTK handles) is never resumed after
// its owner's life ended: its frame is destroyed and its awaiter gets
// Cancelled. So code after a co_await in a member coroutine may use `this`.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/life.h"
#include "engine/async/uncaught.h"

namespace engine {

template <typename T = void>
class Task;

namespace detail {

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Reports a detached task's failure; a cancellation is no failure.
inline void reportUnlessCancelled(const std::exception_ptr& error) {
  if (!isCancellation(error)) reportUncaughtError(error);
}

// How many frames of bound coroutines whose owner is gone are being
// destroyed right now. The tasks such a frame holds were waiting for an
// owner that no longer exists: their failures are its cancellation, not
// uncaught errors (a page left while its request fails as the test or the
// app shuts down).
inline thread_local int orphaningFrames = 0;

struct OrphaningFrame {
  OrphaningFrame() { ++orphaningFrames; }
  ~OrphaningFrame() { --orphaningFrames; }
  OrphaningFrame(const OrphaningFrame&) = delete;
  OrphaningFrame& operator=(const OrphaningFrame&) = delete;
};

// Resumes a coroutine as its own business: whatever it releases is not
// orphaned by a frame being torn down around the call.
inline void resumeOutside(std::coroutine_handle<> h) {
  const int depth = std::exchange(orphaningFrames, 0);
  h.resume();
  orphaningFrames = depth;
}

// The coroutine waiting for a task, and how to resume it: a bound awaiter
// whose owner is gone is destroyed instead, and the one after it is resumed.
struct TaskStateBase;

struct Continuation {
  std::coroutine_handle<> handle;
  std::coroutine_handle<> (*resumeOrCancel)(std::coroutine_handle<>, TaskStateBase& awaited) = nullptr;

  std::coroutine_handle<> next(TaskStateBase& awaited) const {
    if (!handle) return nullptr;
    return resumeOrCancel ? resumeOrCancel(handle, awaited) : handle;
  }
};

struct TaskStateBase {
  std::exception_ptr error;
  Continuation continuation;
  bool done = false;
  bool retrieved = false;
  bool handleAlive = true;

  // Marks the state complete and hands back whom to resume (may be null).
  std::coroutine_handle<> finish() {
    done = true;
    if (!continuation.handle && !handleAlive && error && !retrieved) {
      retrieved = true;
      reportUnlessCancelled(error);
    }
    return std::exchange(continuation, {}).next(*this);
  }
};

template <typename T>
struct TaskState : TaskStateBase {
  std::optional<Stored<T>> value;

  Stored<T> take() {
    retrieved = true;
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
};

// Destroys a suspended bound coroutine whose owner is gone and completes its
// task with Cancelled; otherwise hands the coroutine back to be resumed.
// What it awaited, and every task its frame holds, ended for nobody: their
// failures are not reported.
template <typename P>
std::coroutine_handle<> resumeOrCancel(std::coroutine_handle<> h, TaskStateBase& awaited) {
  auto typed = std::coroutine_handle<P>::from_address(h.address());
  auto& promise = typed.promise();
  if (!promise.life.bound() || promise.life.alive()) return h;
  awaited.retrieved = true;
  auto state = promise.state;  // outlives the frame
  {
    OrphaningFrame orphaning;
    typed.destroy();
  }
  state->value.reset();
  state->error = std::make_exception_ptr(Cancelled());
  return state->finish();
}

template <typename A>
constexpr bool isLifeOwnerRef = std::is_base_of_v<LifeOwner, std::remove_cv_t<A>>;
template <typename A>
constexpr bool isLifeOwnerPtr =
    std::is_pointer_v<A>&& std::is_base_of_v<LifeOwner, std::remove_cv_t<std::remove_pointer_t<A>>>;

template <typename T>
struct PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  LifeToken life;  // the owner this coroutine is bound to, if any

  PromiseBase() = default;
  // C++ hands a coroutine's arguments (the object first, for a member
  // coroutine) to its promise: the first LifeOwner among them binds it.
  template <typename... Args>
  requires(sizeof...(Args) > 0) explicit PromiseBase(Args&... args) { (bindTo(args), ...); }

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

 private:
  template <typename A>
  void bindTo(A& arg) {
    if (life.bound()) return;
    if constexpr (isLifeOwnerRef<A>) {
      life = static_cast<const LifeOwner&>(arg).lifeToken();
    } else if constexpr (isLifeOwnerPtr<A>) {
      if (arg) life = static_cast<const LifeOwner*>(arg)->lifeToken();
    }
  }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
 public:
  using State = detail::TaskState<T>;

  struct promise_type : detail::PromiseBase<T> {
    using detail::PromiseBase<T>::PromiseBase;
    Task get_return_object() { return Task(this->state); }
    template <typename U>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& v) { this->state->value.emplace(std::forward<U>(v)); }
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
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      state->continuation.handle = h;
      if constexpr (requires(P & p) {
                      p.life;
                      p.state;
                    }) {
        state->continuation.resumeOrCancel = &detail::resumeOrCancel<P>;
      }
    }
    T await_resume() { return state->take(); }
  };

  void release() {
    if (!state_) return;
    state_->handleAlive = false;
    if (detail::orphaningFrames > 0) state_->retrieved = true;
    if (state_->done && state_->error && !state_->retrieved) {
      state_->retrieved = true;
      detail::reportUnlessCancelled(state_->error);
    }
    state_.reset();
  }

  std::shared_ptr<State> state_;
};

template <>
struct Task<void>::promise_type : detail::PromiseBase<void> {
  using detail::PromiseBase<void>::PromiseBase;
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

// Lets a started task run on with nobody awaiting it: the one way to start a
// task whose result nobody needs. Its failure (not its cancellation) goes to
// the uncaught-error handler.
template <typename T>
void detach(Task<T> task) {
  (void)task;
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
