#pragma once
// Runs a request to completion and hands back its HttpError; fails the test
// when the request succeeds.

#include <gtest/gtest.h>

#include <optional>

#include "engine/async/main_loop.h"
#include "engine/async/task.h"
#include "platform/http/http_client.h"

namespace platform::http {

inline HttpError failureOf(engine::Task<Response> task) {
  try {
    engine::runUntilComplete(task);
  } catch (const HttpError& e) {
    return e;
  }
  ADD_FAILURE() << "request succeeded";
  return HttpError(HttpErrorKind::Other, Request{}, std::nullopt, "");
}

}  // namespace platform::http
