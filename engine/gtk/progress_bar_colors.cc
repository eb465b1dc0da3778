/*
 * Gives a single progress bar its own colours through a small style sheet attached to that bar.
 * The sheet's text is rebuilt on each call and compared with the text last loaded, so repeated
 * calls with the same colours stop early. Provider and text are both stored on the widget and are
 * freed with it.
 */
#include "engine/gtk/progress_bar_colors.h"

#include <string>

#include "engine/gtk/theme_css.h"

namespace engine::gtk {
namespace {

constexpr const char* kProviderKey = "qh-progress-colors";
constexpr const char* kCssKey = "qh-progress-css";

}  // namespace

void showProgressBarColors(GtkWidget* bar, std::optional<Color> fill, std::optional<Color> track) {
  std::string css;
  if (fill) {
    const std::string c = cssColor(*fill);
    css += "progressbar progress { background-color: " + c + "; border-color: " + c + "; background-image: none; }\n";
  }
  if (track) css += "progressbar trough { background-color: " + cssColor(*track) + "; background-image: none; }\n";
  auto* shown = static_cast<std::string*>(g_object_get_data(G_OBJECT(bar), kCssKey));
  // A bar that never had colours and still has none gets no provider. One whose colours were taken
  // away loads an empty sheet, which lets the theme show again.
  if (shown ? *shown == css : css.empty()) return;
  auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(bar), kProviderKey));
  if (!provider) {
    provider = gtk_css_provider_new();
    // One above the theme's sheet, which colours every bar.
    gtk_style_context_add_provider(gtk_widget_get_style_context(bar), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    g_object_set_data_full(G_OBJECT(bar), kProviderKey, provider, g_object_unref);
  }
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  g_object_set_data_full(
      G_OBJECT(bar), kCssKey, new std::string(css), +[](gpointer p) { delete static_cast<std::string*>(p); });
}

}  // namespace engine::gtk
