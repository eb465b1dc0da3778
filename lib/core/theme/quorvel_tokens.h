#pragma once
// Colours that carry meaning across screens: per user role, per notification
// type, and the scrim laid under text on images.

#include <string>
#include <string_view>

#include "engine/ui/color.h"

namespace engine {
class BuildContext;
}

namespace hub::theme {

struct ThemeDescription;

struct NotificationStyle {
  engine::Color color;
  std::string icon;  // Material Icons glyph name
  friend bool operator==(const NotificationStyle&, const NotificationStyle&) = default;
};

struct QuorvelTokens {
  // Exact, case-sensitive match; unknown roles (moderator included) are dark blue.
  static engine::Color roleColor(std::string_view role);
  // Exact match; types without a style of their own get grey and the bell.
  static NotificationStyle notificationStyle(std::string_view type);
  // The scheme's shadow colour at opacity `alpha`.
  static engine::Color imageScrim(engine::BuildContext& context, double alpha);
  static engine::Color imageScrim(const ThemeDescription& theme, double alpha);
};

}  // namespace hub::theme
