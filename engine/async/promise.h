#pragma once
// Promise<T>: the producer side of a Task, for callback-style APIs (GIO's
// *_async/*_finish pairs, timers, worker threads). Copies share one state;
// task() may be called several times, and every task completes when the
// promise is settled (this is how several callers wait for one operation).
// A promise whose last copy is dropped unsettled fails its tasks with
// AbandonedPromise, so no awaiter waits forever.

#include <stdexcept>
#include <vector>

#include "engine/async/task.h"

namespace engine {

struct AbandonedPromise : std::runtime_error {
  AbandonedPromise() : std::runtime_error("operation abandoned before completing") {}
};

template <typename T = void>
class Promise {
  using State = detail::TaskState<T>;
  using Stored = detail::Stored<T>;

  struct Core {
    std::vector<std::shared_ptr<State>> waiters;
    std::optional<Stored> value;
    std::exception_ptr error;
    bool settled = false;
    bool handingOver = false;  // settled by handOver
    bool handedOver = false;   // the value moved into the last task made

    ~Core() {
      if (!settled) settle(std::make_exception_ptr(AbandonedPromise()));
    }

    void settle(std::exception_ptr e) {
      settled = true;
      error = e;
      flush();
    }

    void fill(State& s, bool last = false) {
      if (error) {
        s.error = error;
      } else if (handedOver) {
        s.error = std::make_exception_ptr(std::logic_error("a handed-over promise made a task after settling"));
      } else if constexpr (std::is_copy_constructible_v<Stored>) {
        if (last && handingOver) {
          s.value.emplace(std::move(*value));
          handedOver = true;
        } else {
          s.value.emplace(*value);  // later task() calls read it again
        }
      } else {
        s.value.emplace(std::move(*value));
      }
    }

    void flush() {
      auto pending = std::move(waiters);
      waiters.clear();
      for (size_t i = 0; i < pending.size(); ++i) {
        fill(*pending[i], i + 1 == pending.size());
        if (auto next = pending[i]->finish()) detail::resumeOutside(next);
      }
    }
  };

 public:
  Promise() : core_(std::make_shared<Core>()) {}

  Task<T> task() {
    auto st = std::make_shared<State>();
    if (core_->settled) {
      core_->fill(*st);
      st->done = true;
    } else {
      core_->waiters.push_back(st);
    }
    return Task<T>(st);
  }

  template <typename U = Stored>
  void resolve(U&& v) {
    if (core_->settled) return;
    core_->value.emplace(std::forward<U>(v));
    core_->settled = true;
    core_->flush();
  }
  // resolve for a promise that makes no task() after it (a worker's job):
  // the value moves into the last task made rather than being copied into
  // each, which for ten thousand rows is a copy of all of them. A task()
  // asked later fails.
  template <typename U = Stored>
  void handOver(U&& v) {
    if (core_->settled) return;
    core_->handingOver = true;
    resolve(std::forward<U>(v));
  }
  void resolve() requires std::is_void_v<T> {
    if (core_->settled) return;
    core_->value.emplace();
    core_->settled = true;
    core_->flush();
  }
  void reject(std::exception_ptr e) {
    if (!core_->settled) core_->settle(e);
  }
  template <typename E>
  void rejectWith(E e) {
    reject(std::make_exception_ptr(std::move(e)));
  }
  bool settled() const { return core_->settled; }

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace engine
