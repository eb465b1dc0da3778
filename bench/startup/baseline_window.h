/* What the baseline windows share with the engine's start-up report: with
 * QH_EXIT_AFTER_FIRST_FRAME=1 a window prints "first-frame-at-us <wall-clock
 * microseconds>" once it has been drawn, and the program exits. */

#ifndef BENCH_STARTUP_BASELINE_WINDOW_H
#define BENCH_STARTUP_BASELINE_WINDOW_H

#include <gtk/gtk.h>
#include <stdio.h>

/* Taken when the frame is painted, as the engine does. */
static gint64 baseline_drawn_at;

static gboolean baseline_report_and_quit(gpointer app) {
  printf("first-frame-at-us %" G_GINT64_FORMAT "\n", baseline_drawn_at);
  fflush(stdout);
  g_application_quit(G_APPLICATION(app));
  return G_SOURCE_REMOVE;
}

static gboolean baseline_on_draw(GtkWidget* widget, cairo_t* cr, gpointer app) {
  (void)cr;
  baseline_drawn_at = g_get_real_time();
  g_signal_handlers_disconnect_by_func(widget, baseline_on_draw, app);
  if (g_strcmp0(g_getenv("QH_EXIT_AFTER_FIRST_FRAME"), "1") == 0) g_idle_add(baseline_report_and_quit, app);
  return FALSE;
}

/* A 1280x720 application window whose first paint is reported. */
static GtkWidget* baseline_window_new(GtkApplication* app, const char* title) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), title);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
  g_signal_connect_after(window, "draw", G_CALLBACK(baseline_on_draw), app);
  return window;
}

/* Runs the application `id`, whose "activate" is `activate`. */
static int baseline_run(const char* id, void (*activate)(GtkApplication*, gpointer), int argc, char** argv) {
  GtkApplication* app = gtk_application_new(id, G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(activate), NULL);
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}

#endif
