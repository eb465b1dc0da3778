#include "shared/analytics/analytics_format.h"

#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "core/utils/format_utils.h"
#include "platform/intl/number_format.h"

namespace hub::analytics {

std::string formatAnalyticsMwk(std::optional<double> amount) { return formatMwkAmount(amount, 0); }

std::optional<std::string> formatChangePct(std::optional<double> pct) {
  if (!pct) return std::nullopt;
  // The sign is written apart from the digits so that a fall that rounds to
  // 0.0 still reads as a fall.
  return std::string(*pct >= 0 ? "+" : "-") + platform::formatFixed(std::fabs(*pct), 1) + "% vs prior period";
}

engine::Color insightColorForType(const theme::ThemeDescription& theme, std::string_view type) {
  if (type == "warning") return 0xFFFF7A00;
  if (type == "success") return 0xFF2E7D32;
  return theme.colorScheme.primary;
}

engine::Color insightColorForType(engine::BuildContext& context, std::string_view type) {
  return insightColorForType(theme::themeOf(context), type);
}

}  // namespace hub::analytics
