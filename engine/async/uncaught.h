#pragma once
// Where errors of detached tasks (tasks nobody awaits) end up.

#include <exception>
#include <functional>
#include <string>

namespace engine {

using UncaughtErrorHandler = std::function<void(std::exception_ptr)>;

// Replaces the handler; returns the previous one. The default handler writes
// the error's message to stderr.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);
void reportUncaughtError(std::exception_ptr error);

// The message of an exception_ptr ("unknown error" for non-std exceptions).
std::string describeException(std::exception_ptr error);

}  // namespace engine
