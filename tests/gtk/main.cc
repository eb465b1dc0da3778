#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/gtk/gtk_fixture.h"

namespace {

// A warning or critical from GTK, GDK, GObject or Pango is a fault in how the
// renderer drives GTK: the test that caused it fails. (Other domains, such as
// settings back ends missing on a bare test display, are let through.)
GLogWriterOutput failOnToolkitWarnings(GLogLevelFlags level, const GLogField* fields, gsize n, gpointer) {
  const char* domain = "";
  const char* message = "";
  for (gsize i = 0; i < n; ++i) {
    if (g_strcmp0(fields[i].key, "GLIB_DOMAIN") == 0) domain = static_cast<const char*>(fields[i].value);
    if (g_strcmp0(fields[i].key, "MESSAGE") == 0) message = static_cast<const char*>(fields[i].value);
  }
  bool serious = level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
  bool toolkit = g_str_has_prefix(domain, "Gtk") || g_str_has_prefix(domain, "Gdk") ||
                 g_strcmp0(domain, "GLib-GObject") == 0 || g_strcmp0(domain, "Pango") == 0 ||
                 g_strcmp0(domain, "GLib") == 0;
  if (serious && toolkit) gtk_tests::recordToolkitWarning(std::string(domain) + ": " + message);
  return g_log_writer_default(level, fields, n, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gtk_init(&argc, &argv);
  g_log_set_writer_func(failOnToolkitWarnings, nullptr, nullptr);
  return RUN_ALL_TESTS();
}
