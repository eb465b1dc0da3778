/*
 * Runs the window tests with a log writer that notes serious toolkit messages for the fixture and
 * still passes every message on to GLib's default writer.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/gtk/gtk_fixture.h"

namespace {

// Criticals and warnings of the toolkit and of its accessibility layer are
// recorded for the test that caused them.
GLogWriterOutput recordToolkitWarnings(GLogLevelFlags level, const GLogField* fields, gsize n, gpointer) {
  const char* domain = "";
  const char* message = "";
  for (gsize i = 0; i < n; ++i) {
    if (g_strcmp0(fields[i].key, "GLIB_DOMAIN") == 0) domain = static_cast<const char*>(fields[i].value);
    if (g_strcmp0(fields[i].key, "MESSAGE") == 0) message = static_cast<const char*>(fields[i].value);
  }
  // `level` is a set of flags, hence the mask. A message counts only if it is also from a toolkit
  // domain, so a warning from another library is printed but not recorded.
  const bool serious = level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
  const bool toolkit = g_str_has_prefix(domain, "Gtk") || g_str_has_prefix(domain, "Gdk") ||
                       g_str_has_prefix(domain, "Atk") || g_strcmp0(domain, "GLib-GObject") == 0;
  if (serious && toolkit) gtk_tests::recordToolkitWarning(std::string(domain) + ": " + message);
  return g_log_writer_default(level, fields, n, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gtk_init(&argc, &argv);
  g_log_set_writer_func(recordToolkitWarnings, nullptr, nullptr);
  return RUN_ALL_TESTS();
}
