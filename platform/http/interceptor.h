#pragma once
// Interceptor: hooks a client runs around every request. Any member may be
// left empty. Interceptors run in the order they were added.

#include <functional>
#include <optional>

#include "engine/async/task.h"
#include "platform/http/http_error.h"
#include "platform/http/request.h"
#include "platform/http/response.h"

namespace platform::http {

struct Interceptor {
  // Before the request leaves (default headers already merged in): returns the
  // request to send, possibly changed. May await (a token refresh). Throwing
  // fails the request with that exception.
  std::function<engine::Task<Request>(Request)> onRequest;

  // After an accepted answer: returns the response the caller gets.
  std::function<engine::Task<Response>(Response)> onResponse;

  // After a failure of any kind: returns a request to send again, or nothing to
  // pass the failure on. The first interceptor that returns a request wins;
  // the repeat runs through every interceptor again with attempt 1. A request
  // is repeated at most once: a repeat's failure still reaches onError (which
  // sees request().attempt == 1) but is not repeated again.
  std::function<engine::Task<std::optional<Request>>(HttpError)> onError;
};

}  // namespace platform::http
