#pragma once
// Running the GLib main loop until a task finishes: for tests, benchmarks and
// the few synchronous edges of the program.

#include <chrono>
#include <stdexcept>

#include "engine/async/task.h"

namespace engine {

struct LoopTimeout : std::runtime_error {
  LoopTimeout() : std::runtime_error("main loop timed out waiting for a task") {}
};

// Iterates the default main context until `done()` is true or the real-time
// limit passes (then throws LoopTimeout).
void iterateUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));

// Dispatches everything that is ready without blocking.
void drainMainLoop();

template <typename T>
T runUntilComplete(Task<T>& task, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  iterateUntil([&] { return task.isReady(); }, limit);
  return task.result();
}

template <typename T>
T runUntilComplete(Task<T>&& task, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  return runUntilComplete(task, limit);
}

}  // namespace engine
