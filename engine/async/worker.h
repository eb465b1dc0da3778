#pragma once
// Worker: one background thread with a job queue. run(fn) executes fn on the
// thread and resumes the awaiter on the main context of the thread that
// created the worker, in submission order.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/async/promise.h"

typedef struct _GMainContext GMainContext;

namespace engine {

class Worker {
 public:
  explicit Worker(const char* name = "worker");
  ~Worker();  // finishes queued jobs, then joins
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  template <typename Fn>
  auto run(Fn fn) -> Task<std::invoke_result_t<Fn&>> {
    using R = std::invoke_result_t<Fn&>;
    Promise<R> promise;
    auto task = promise.task();
    post([fn = std::move(fn), promise]() mutable -> std::function<void()> {
      // Runs on the worker thread; the returned closure runs on the loop.
      try {
        if constexpr (std::is_void_v<R>) {
          fn();
          return [promise]() mutable { promise.resolve(); };
        } else {
          auto shared = std::make_shared<R>(fn());
          return [promise, shared]() mutable { promise.handOver(std::move(*shared)); };
        }
      } catch (...) {
        auto error = std::current_exception();
        return [promise, error]() mutable { promise.reject(error); };
      }
    });
    return task;
  }

  bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  using Job = std::function<std::function<void()>()>;
  void post(Job job);
  void loop();
  void deliver(std::function<void()> done);

  GMainContext* context_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
