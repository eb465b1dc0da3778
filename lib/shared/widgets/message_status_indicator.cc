#include "shared/widgets/message_status_indicator.h"

#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

Node MessageStatusIndicator::build(BuildContext& context) const {
  const auto& s = theme::themeOf(context).colorScheme;
  auto tick = [](Color c) { return Icon("done", {.size = 14, .color = c}); };
  if (status == "sent") return tick(s.onSurfaceVariant);
  if (status != "delivered" && status != "seen") return SizedBox(0, 0);
  Color c = status == "seen" ? s.tertiary : s.onSurfaceVariant;
  // The second tick sits 4.2 to the right so the two overlap as one mark.
  return SizedBox(
      14 + 4.2, 14,
      Stack({}, {Positioned({.left = 0.0, .top = 0.0}, tick(c)), Positioned({.left = 4.2, .top = 0.0}, tick(c))}));
}

}  // namespace hub::widgets
