#pragma once
// Awaiting GIO's *_async/*_finish pairs: pass AsyncCall::done and call.data()
// as the callback and user data, co_await call.task, then call the _finish
// function on the result.

#include <gio/gio.h>

#include "engine/async/promise.h"
#include "engine/base/gobject_ptr.h"

namespace platform::http::detail {

using AsyncResult = engine::GObjectPtr<GAsyncResult>;

struct AsyncCall {
  AsyncCall() : promise_(new engine::Promise<AsyncResult>()), task(promise_->task()) {}

  gpointer data() { return promise_; }

  static void done(GObject*, GAsyncResult* result, gpointer data) {
    auto* promise = static_cast<engine::Promise<AsyncResult>*>(data);
    auto copy = *promise;
    delete promise;
    copy.resolve(AsyncResult::share(result));
  }

 private:
  engine::Promise<AsyncResult>* promise_;  // handed to GIO, freed by done()

 public:
  engine::Task<AsyncResult> task;
};

}  // namespace platform::http::detail
