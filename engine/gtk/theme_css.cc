#include "engine/gtk/theme_css.h"

#include <cstdio>

namespace engine::gtk {

std::string cssColor(Color c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3f)", c.red(), c.green(), c.blue(), c.opacity());
  return buf;
}

namespace {

struct Palette {
  const ThemeData& t;
  std::string operator()(const char* role, Color fallback) const { return cssColor(t.color(role, fallback)); }
};

std::string fontRule(const ThemeData& t, const char* name, const char* selector) {
  TextStyle s = t.text(name);
  std::string css = std::string(selector) + " {";
  if (s.fontSize) css += " font-size: " + std::to_string(static_cast<int>(*s.fontSize)) + "px;";
  if (s.fontWeight) css += " font-weight: " + std::to_string(*s.fontWeight) + ";";
  if (s.fontFamily) css += " font-family: \"" + *s.fontFamily + "\";";
  if (s.letterSpacing) css += " letter-spacing: " + std::to_string(*s.letterSpacing) + "px;";
  return css + " }\n";
}

}  // namespace

std::string themeCss(const ThemeData& theme) {
  const bool dark = theme.dark;
  Palette c{theme};
  const Color fg = dark ? Color(0xFFE6E1E5) : Color(0xFF1C1B1F);
  const Color bg = dark ? Color(0xFF1C1B1F) : Color(0xFFFFFBFE);
  const std::string primary = c("primary", 0xFF6750A4), onPrimary = c("onPrimary", colors::white);
  const std::string surface = c("surface", bg), onSurface = c("onSurface", fg);
  const std::string variant = c("onSurfaceVariant", dark ? Color(0xFFCAC4D0) : Color(0xFF49454F));
  const std::string outline = c("outline", 0xFF79747E);
  const std::string error = c("error", 0xFFB3261E);
  const std::string scaffold = c("scaffold", theme.color("surface", bg));
  const std::string card = c("card", theme.color("surface", bg));
  const std::string tonal = c("secondaryContainer", dark ? Color(0xFF4A4458) : Color(0xFFE8DEF8));
  const std::string onTonal = c("onSecondaryContainer", dark ? Color(0xFFE8DEF8) : Color(0xFF1D192B));
  const std::string fab = c("primaryContainer", dark ? Color(0xFF4F378B) : Color(0xFFEADDFF));
  const std::string onFab = c("onPrimaryContainer", dark ? Color(0xFFEADDFF) : Color(0xFF21005D));
  const std::string inverse = c("inverseSurface", dark ? Color(0xFFE6E1E5) : Color(0xFF313033));
  const std::string onInverse = c("onInverseSurface", dark ? Color(0xFF313033) : Color(0xFFF4EFF4));
  const std::string inversePrimary = c("inversePrimary", dark ? Color(0xFF6750A4) : Color(0xFFD0BCFF));
  const std::string field = c("surfaceContainerHighest", theme.color("surfaceVariant", dark ? 0xFF49454F : 0xFFE7E0EC));
  const std::string divider = c("divider", theme.color("outlineVariant", 0x1F000000));
  const int cardRadius = static_cast<int>(theme.metric("radius.card", 12));

  std::string css;
  css += ".qh-root { background-color: " + scaffold + "; color: " + onSurface + "; }\n";
  css += ".qh-root label { color: inherit; }\n";
  css += fontRule(theme, "bodyMedium", ".qh-root");
  // Buttons: one class per variant, all with the flat look of the theme.
  css += "button.qh-button { background-image: none; box-shadow: none; text-shadow: none; border-radius: 20px;"
         " min-height: 40px; padding: 0 24px; border: 1px solid transparent; -gtk-icon-shadow: none; }\n";
  css += "button.qh-filled { background-color: " + primary + "; color: " + onPrimary + "; }\n";
  css += "button.qh-elevated { background-color: " + card + "; color: " + primary +
         "; box-shadow: 0 1px 3px rgba(0,0,0,0.3); }\n";
  css += "button.qh-tonal { background-color: " + tonal + "; color: " + onTonal + "; }\n";
  css += "button.qh-outlined { background-color: transparent; color: " + primary + "; border-color: " + outline + "; }\n";
  css += "button.qh-text { background-color: transparent; color: " + primary + "; padding: 0 12px; }\n";
  css += "button.qh-icon { background-color: transparent; color: " + variant +
         "; padding: 8px; min-width: 24px; min-height: 24px; border-radius: 20px; }\n";
  css += "button.qh-fab { background-color: " + fab + "; color: " + onFab +
         "; border-radius: 16px; min-height: 56px; min-width: 56px; padding: 0 16px;"
         " box-shadow: 0 3px 6px rgba(0,0,0,0.3); }\n";
  css += "button.qh-button:hover { background-image: image(rgba(127,127,127,0.12)); }\n";
  css += "button.qh-button:active { background-image: image(rgba(127,127,127,0.24)); }\n";
  css += "button.qh-button:focus { outline: 2px solid " + primary + "; outline-offset: 1px; }\n";
  css += "button.qh-button:disabled { opacity: 0.38; }\n";
  css += fontRule(theme, "labelLarge", "button.qh-button label");
  // Text fields.
  css += "entry.qh-field, textview.qh-field, .qh-field-frame { background-color: " + field + "; color: " + onSurface +
         "; background-image: none; border: none; border-bottom: 1px solid " + outline +
         "; border-radius: 4px 4px 0 0; box-shadow: none; min-height: 48px; padding: 0 12px; }\n";
  css += "entry.qh-field:focus { border-bottom: 2px solid " + primary + "; }\n";
  css += "entry.qh-field.qh-error { border-bottom: 2px solid " + error + "; }\n";
  css += ".qh-field-label { color: " + variant + "; }\n";
  css += ".qh-field-helper { color: " + variant + "; }\n";
  css += ".qh-field-error { color: " + error + "; }\n";
  css += fontRule(theme, "bodySmall", ".qh-field-helper, .qh-field-error, .qh-field-label");
  // Toggles.
  css += "switch:checked { background-color: " + primary + "; border-color: " + primary + "; }\n";
  css += "check:checked, radio:checked { background-color: " + primary + "; color: " + onPrimary +
         "; border-color: " + primary + "; background-image: none; }\n";
  css += "scale highlight, progressbar progress { background-color: " + primary + "; border-color: " + primary +
         "; background-image: none; }\n";
  css += "progressbar trough { min-height: 4px; }\n";
  // Chips, segments, tabs, navigation.
  css += "button.qh-chip { background-image: none; background-color: transparent; color: " + onSurface +
         "; border: 1px solid " + outline + "; border-radius: 8px; min-height: 32px; padding: 0 12px; box-shadow: none; }\n";
  css += "button.qh-chip.qh-selected { background-color: " + tonal + "; color: " + onTonal +
         "; border-color: transparent; }\n";
  css += "button.qh-segment { background-image: none; background-color: transparent; color: " + onSurface +
         "; border: 1px solid " + outline + "; border-radius: 0; min-height: 40px; box-shadow: none; }\n";
  css += "button.qh-segment:first-child { border-radius: 20px 0 0 20px; }\n";
  css += "button.qh-segment:last-child { border-radius: 0 20px 20px 0; }\n";
  css += "button.qh-segment.qh-selected { background-color: " + tonal + "; color: " + onTonal + "; }\n";
  css += "button.qh-tab { background-image: none; background-color: transparent; border: none; border-radius: 0;"
         " box-shadow: none; color: " + variant + "; min-height: 48px; padding: 0 16px; }\n";
  css += "button.qh-tab.qh-selected { color: " + primary + "; box-shadow: inset 0 -3px " + primary + "; }\n";
  css += "button.qh-nav-item { background-image: none; background-color: transparent; border: none; box-shadow: none;"
         " color: " + variant + "; border-radius: 16px; padding: 4px 12px; }\n";
  css += "button.qh-nav-item.qh-selected { background-color: " + tonal + "; color: " + onTonal + "; }\n";
  css += ".qh-navigation { background-color: " + surface + "; }\n";
  // Chrome.
  css += ".qh-app-bar { background-color: " + surface + "; color: " + onSurface + "; min-height: 56px; }\n";
  css += fontRule(theme, "titleLarge", ".qh-app-bar-title");
  css += ".qh-dialog { background-color: " + card + "; color: " + onSurface + "; border-radius: 28px; padding: 24px;"
         " box-shadow: 0 4px 16px rgba(0,0,0,0.3); }\n";
  css += fontRule(theme, "headlineSmall", ".qh-dialog-title");
  css += ".qh-sheet { background-color: " + card + "; color: " + onSurface +
         "; border-radius: 28px 28px 0 0; padding: 8px 0 0 0; }\n";
  css += ".qh-drag-handle { background-color: " + variant + "; border-radius: 2px; min-width: 32px; min-height: 4px;"
         " opacity: 0.4; }\n";
  css += ".qh-menu { background-color: " + card + "; color: " + onSurface + "; border-radius: 4px; padding: 8px 0;"
         " box-shadow: 0 2px 8px rgba(0,0,0,0.3); }\n";
  css += "button.qh-menu-item { background-image: none; background-color: transparent; border: none; border-radius: 0;"
         " box-shadow: none; color: " + onSurface + "; min-height: 48px; padding: 0 12px; }\n";
  css += "button.qh-menu-item.qh-destructive { color: " + error + "; }\n";
  css += ".qh-message { background-color: " + inverse + "; color: " + onInverse + "; border-radius: 4px;"
         " padding: 6px 8px 6px 16px; box-shadow: 0 3px 6px rgba(0,0,0,0.3); }\n";
  css += ".qh-message button { color: " + inversePrimary + "; }\n";
  css += ".qh-badge { background-color: " + error + "; color: " + c("onError", colors::white) +
         "; border-radius: 8px; padding: 0 4px; min-width: 8px; font-size: 11px; }\n";
  css += ".qh-list-tile.qh-selected { background-color: " + tonal + "; }\n";
  css += ".qh-card-radius { border-radius: " + std::to_string(cardRadius) + "px; }\n";
  css += "separator.qh-divider { background-color: " + divider + "; }\n";
  css += "tooltip { background-color: " + inverse + "; color: " + onInverse + "; border-radius: 4px; }\n";
  css += fontRule(theme, "bodySmall", "tooltip label");
  return css;
}

}  // namespace engine::gtk
