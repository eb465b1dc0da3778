/* The smallest GTK 3 program that opens a 1280x720 window: the baseline the
 * start-up benchmark compares quorvel_hub with. With
 * QH_EXIT_AFTER_FIRST_FRAME=1 it prints the same marker as the engine
 * ("first-frame-at-us <wall-clock microseconds>") once its window has been
 * drawn, and exits. */

#include <gtk/gtk.h>
#include <stdio.h>

/* Taken when the frame is painted, as the engine does. */
static gint64 drawn_at;

static gboolean report_and_quit(gpointer app) {
  printf("first-frame-at-us %" G_GINT64_FORMAT "\n", drawn_at);
  fflush(stdout);
  g_application_quit(G_APPLICATION(app));
  return G_SOURCE_REMOVE;
}

static gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer app) {
  drawn_at = g_get_real_time();
  g_signal_handlers_disconnect_by_func(widget, on_draw, app);
  if (g_strcmp0(g_getenv("QH_EXIT_AFTER_FIRST_FRAME"), "1") == 0) g_idle_add(report_and_quit, app);
  return FALSE;
}

static void activate(GtkApplication* app, gpointer data) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "bare_window");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
  g_signal_connect_after(window, "draw", G_CALLBACK(on_draw), app);
  gtk_widget_show(window);
}

int main(int argc, char** argv) {
  GtkApplication* app = gtk_application_new("com.quorvel.hub.bench.bare", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(activate), NULL);
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
