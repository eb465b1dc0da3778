#include "core/theme/app_theme_scope.h"

namespace hub::theme {

std::shared_ptr<const engine::ThemeData> toEngineTheme(const ThemeDescription& t) {
  auto d = std::make_shared<engine::ThemeData>();
  d->dark = t.isDark();
  const ColorScheme& s = t.colorScheme;
#define QH_EXPORT_ROLE(name) d->colors[#name] = s.name;
  QH_COLOR_ROLES(QH_EXPORT_ROLE)
#undef QH_EXPORT_ROLE
  d->colors["scaffold"] = t.scaffoldBackground;
  d->colors["canvas"] = t.canvas;
  d->colors["divider"] = t.divider;
  d->colors["card"] = t.cardColor;
  if (t.iconTheme.color) d->colors["icon"] = *t.iconTheme.color;
  if (t.primaryIconTheme.color) d->colors["primaryIcon"] = *t.primaryIconTheme.color;
  if (t.iconTheme.size) d->metrics["icon.size"] = *t.iconTheme.size;
  const TextTheme& x = t.textTheme;
  d->textStyles = {
      {"displayLarge", x.displayLarge},   {"displayMedium", x.displayMedium}, {"displaySmall", x.displaySmall},
      {"headlineLarge", x.headlineLarge}, {"headlineMedium", x.headlineMedium},
      {"headlineSmall", x.headlineSmall}, {"titleLarge", x.titleLarge},       {"titleMedium", x.titleMedium},
      {"titleSmall", x.titleSmall},       {"bodyLarge", x.bodyLarge},         {"bodyMedium", x.bodyMedium},
      {"bodySmall", x.bodySmall},         {"labelLarge", x.labelLarge},       {"labelMedium", x.labelMedium},
      {"labelSmall", x.labelSmall},
  };
  d->metrics["radius.card"] = t.looks.card.radius;
  return d;
}

engine::Node themed(std::shared_ptr<const ThemeDescription> theme, engine::Node child) {
  auto engineTheme = toEngineTheme(*theme);
  return AppThemeScope(std::move(theme), engine::Theme(std::move(engineTheme), std::move(child)));
}

}  // namespace hub::theme
