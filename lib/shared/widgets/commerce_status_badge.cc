/*
 * Turns an order or payment status into a colour by exact match after lower-casing, and draws a
 * label as a pill tinted from whichever colour it is handed.
 */
#include "shared/widgets/commerce_status_badge.h"

#include <algorithm>
#include <cctype>

#include "core/theme/app_theme.h"

namespace hub::widgets {

using namespace engine;

Color CommerceStatusBadge::colorFor(std::string_view status) {
  std::string s(status);
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (s == "active" || s == "paid" || s == "delivered" || s == "accepted") return 0xFF43A047;
  if (s == "pending" || s == "sent" || s == "draft") return 0xFFF9A825;
  if (s == "cancelled" || s == "declined" || s == "void") return 0xFFC62828;
  if (s == "processing" || s == "confirmed" || s == "shipped" || s == "partial" || s == "countered") return 0xFF1E88E5;
  // Statuses matching no group end here, the empty string and "paid " with its trailing space
  // included.
  return 0xFF78716C;
}

Node CommerceStatusBadge::build(BuildContext& context) const {
  TextStyle s;
  s.fontSize = 11;
  s.fontWeight = 600;
  s.color = props.color;
  return Box({.padding = EdgeInsets::symmetric(10, 4),
              .color = theme::AppTheme::accentTint(context, props.color, 0.12, 0.22),
              .radius = BorderRadius::all(100)},
             Text(props.label, {.style = s}));
}

}  // namespace hub::widgets
