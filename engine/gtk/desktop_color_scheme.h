#pragma once
// Feeds engine::SystemColorScheme from the desktop. The settings portal's
// "color-scheme" of "org.freedesktop.appearance" (1 prefers dark, 2 prefers
// light) is read over the session bus and followed through its
// SettingChanged signal; while there is no portal, or it states no
// preference (0), GTK's "gtk-application-prefer-dark-theme" decides, and is
// followed too.

#include <gtk/gtk.h>

#include <memory>

namespace engine {

class DesktopColorScheme {
 public:
  // `bus`: the session bus to ask (a connection of a test's own bus), or
  // null to connect to the session bus; `settings`: GTK's settings to fall
  // back on. Reports at once from the GTK setting, then from the portal when
  // it answers.
  DesktopColorScheme(GDBusConnection* bus, GtkSettings* settings);
  ~DesktopColorScheme();
  DesktopColorScheme(const DesktopColorScheme&) = delete;
  DesktopColorScheme& operator=(const DesktopColorScheme&) = delete;

  // Whether the portal has answered with a value (0, 1 or 2).
  bool portalAnswered() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The process's follower, over the session bus and the default GTK settings;
// started once, by the first call.
void followDesktopColorScheme();

}  // namespace engine
