#include "engine/async/main_loop.h"

#include <glib.h>

namespace engine {

void iterateUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const gint64 deadline = g_get_monotonic_time() + limit.count() * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) throw LoopTimeout();
    // A blocking iteration could sleep past the deadline when nothing is
    // ready, so a short timeout source bounds each wait.
    bool fired = false;
    guint wake = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
          *static_cast<bool*>(data) = true;
          return G_SOURCE_REMOVE;
        },
        &fired);
    g_main_context_iteration(nullptr, TRUE);
    if (!fired) g_source_remove(wake);
  }
}

void drainMainLoop() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace engine
