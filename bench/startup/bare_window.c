/* The smallest GTK 3 program that opens a 1280x720 window: the baseline the
 * start-up benchmark compares quorvel_hub with. With
 * QH_EXIT_AFTER_FIRST_FRAME=1 it prints the same marker as the engine
 * ("first-frame-at-us <wall-clock microseconds>") once its window has been
 * drawn, and exits. */

#include "baseline_window.h"

static void activate(GtkApplication* app, gpointer data) {
  (void)data;
  gtk_widget_show(baseline_window_new(app, "bare_window"));
}

int main(int argc, char** argv) { return baseline_run("com.quorvel.hub.bench.bare", activate, argc, argv); }
