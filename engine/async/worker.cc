#include "engine/async/worker.h"

#include <glib.h>

namespace engine {

Worker::Worker(const char* name) : context_(g_main_context_ref_thread_default()) {
  thread_ = std::thread([this] { loop(); });
  (void)name;
}

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  g_main_context_unref(context_);
}

void Worker::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void Worker::loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    deliver(job());
  }
}

void Worker::deliver(std::function<void()> done) {
  // GLib dispatches idle sources of equal priority in the order they were
  // added, so results reach the loop in submission order.
  // An idle source attached to the loop's context (not g_main_context_invoke,
  // which may run the callback right here on the worker thread). Sources of
  // equal priority dispatch in the order they were attached, so results reach
  // the loop in submission order.
  auto* boxed = new std::function<void()>(std::move(done));
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, context_);
  g_source_unref(source);
}

}  // namespace engine
