#pragma once
// Feeds engine::AppLifecycle from a top-level window: focused → resumed,
// shown but unfocused → inactive, minimised or hidden → paused, destroyed →
// detached.

typedef struct _GtkWindow GtkWindow;

namespace engine {

void followWindowLifecycle(GtkWindow* window);

}  // namespace engine
