/*
 * Turns GTK window signals into lifecycle states. Most handlers recompute the state from the
 * window as it is now, so their order does not matter; destruction reports detached directly.
 */
#include "engine/gtk/window_lifecycle.h"

#include <gtk/gtk.h>

#include "engine/ui/app_lifecycle.h"

namespace engine {
namespace {

void report(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  // The GdkWindow is null until the window is realized, which counts as not minimised.
  const bool minimised = gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED);
  LifecycleState state = LifecycleState::inactive;
  // Tested before focus, so a hidden or minimised window is paused even if GTK still calls it
  // active.
  if (!gtk_widget_get_mapped(GTK_WIDGET(window)) || minimised) {
    state = LifecycleState::paused;
  } else if (gtk_window_is_active(window)) {
    state = LifecycleState::resumed;
  }
  AppLifecycle::instance().report(state);
}

}  // namespace

void followWindowLifecycle(GtkWindow* window) {
  g_signal_connect(window, "notify::is-active", G_CALLBACK(+[](GtkWindow* w, GParamSpec*, gpointer) { report(w); }),
                   nullptr);
  for (const char* signal : {"map", "unmap"}) {
    g_signal_connect_after(window, signal, G_CALLBACK(+[](GtkWindow* w, gpointer) { report(w); }), nullptr);
  }
  g_signal_connect(window, "window-state-event",
                   G_CALLBACK(+[](GtkWindow* w, GdkEventWindowState*, gpointer) -> gboolean {
                     report(w);
                     // FALSE lets the event go on to other handlers.
                     return FALSE;
                   }),
                   nullptr);
  g_signal_connect(window, "destroy",
                   G_CALLBACK(+[](GtkWidget*, gpointer) { AppLifecycle::instance().report(LifecycleState::detached); }),
                   nullptr);
}

}  // namespace engine
