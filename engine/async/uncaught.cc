/*
 * Passes an error to the installed handler, or prints its message to stderr when the slot is
 * empty.
 */
#include "engine/async/uncaught.h"

#include <glib.h>

namespace engine {
namespace {

// Built on first use, so it is ready even during static initialisation.
UncaughtErrorHandler& handlerSlot() {
  static UncaughtErrorHandler handler;
  return handler;
}

}  // namespace

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler) {
  auto previous = std::move(handlerSlot());
  // Storing an empty handler brings back the stderr output.
  handlerSlot() = std::move(handler);
  return previous;
}

void reportUncaughtError(std::exception_ptr error) {
  if (auto& handler = handlerSlot()) {
    handler(error);
    return;
  }
  g_printerr("Uncaught error in a detached task: %s\n", describeException(error).c_str());
}

std::string describeException(std::exception_ptr error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace engine
