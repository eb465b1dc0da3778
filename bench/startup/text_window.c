/* A GTK 3 window showing what the first onboarding slide shows, in plain GTK
 * labels and buttons: the same texts in the same fonts (the slide's glyph
 * from the Material Icons font, a bold title, a wrapped paragraph, "Skip"
 * and "Next"). Against it, measure.sh (BASELINE=text) tells what showing
 * that text costs GTK itself from what quorvel_hub adds. Its start-up
 * report is baseline_window.h's, as the bare window's is. */

#include "baseline_window.h"

static GtkWidget* styled_label(const char* text, const char* style_class) {
  GtkWidget* label = gtk_label_new(text);
  gtk_style_context_add_class(gtk_widget_get_style_context(label), style_class);
  return label;
}

static void activate(GtkApplication* app, gpointer data) {
  (void)data;
  GtkWidget* window = baseline_window_new(app, "text_window");
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css,
                                  "window { background: #13132a; } label { color: #dddddd; }"
                                  ".glyph { font-family: 'Material Icons'; font-size: 80px; color: #43a047; }"
                                  ".title { font-weight: bold; font-size: 18px; color: #ffffff; }"
                                  "button { background: #43a047; border-radius: 12px; }",
                                  -1, NULL);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 16);
  GtkWidget* skip = gtk_button_new_with_label("Skip");
  gtk_widget_set_halign(skip, GTK_ALIGN_END);
  gtk_box_pack_start(GTK_BOX(column), skip, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), styled_label("agriculture", "glyph"), TRUE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), styled_label("Welcome to Quorvel Hub", "title"), FALSE, FALSE, 0);
  GtkWidget* body = gtk_label_new(
      "Your farm operating system.\nRun daily operations, records, and teams\u2014with Market and sales tools when "
      "you need them.");
  gtk_label_set_line_wrap(GTK_LABEL(body), TRUE);
  gtk_label_set_justify(GTK_LABEL(body), GTK_JUSTIFY_CENTER);
  gtk_label_set_max_width_chars(GTK_LABEL(body), 80);
  gtk_box_pack_start(GTK_BOX(column), body, FALSE, FALSE, 0);
  GtkWidget* next = gtk_button_new_with_label("Next");
  gtk_widget_set_halign(next, GTK_ALIGN_END);
  gtk_box_pack_end(GTK_BOX(column), next, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), column);

  gtk_widget_show_all(window);
}

int main(int argc, char** argv) { return baseline_run("com.quorvel.hub.bench.text", activate, argc, argv); }
