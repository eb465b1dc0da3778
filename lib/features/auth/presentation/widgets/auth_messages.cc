/*
 * Shows short floating messages for errors, successes and notices. The three public functions
 * choose the colour, icon and duration, and show() does the rest: it hides the current message,
 * builds the new one and hands it over.
 */
#include "features/auth/presentation/widgets/auth_messages.h"

#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"

namespace hub::auth {
namespace {

using namespace engine;
using namespace std::chrono_literals;

void show(BuildContext& context, const std::string& text, Color background, const char* icon,
          std::chrono::milliseconds duration) {
  hideFloatingMessage(context);
  FloatingMessage m;
  m.text = text;
  // The text is flexible, so a long message is limited to the width left beside the icon.
  m.content = Row({.size = MainAxisSize::Min}, {
                                                   Icon(icon, {.size = 20, .color = colors::white}),
                                                   SizedBox(12, std::nullopt),
                                                   Flexible(Text(text, {.style = {.color = colors::white}})),
                                               });
  m.duration = duration;
  m.background = background;
  m.foreground = colors::white;
  showFloatingMessage(context, std::move(m));
}

}  // namespace

// The error colour comes from the theme; success and info use fixed colours, which stay the same
// in every theme.
void showAuthError(BuildContext& context, const std::string& text) {
  show(context, text, theme::themeOf(context).colorScheme.error, "error_outline", 4000ms);
}

void showAuthSuccess(BuildContext& context, const std::string& text) {
  show(context, text, Color(0xFF2E7D32), "check_circle_outline", 3000ms);
}

void showAuthInfo(BuildContext& context, const std::string& text) {
  show(context, text, Color(0xFF1565C0), "mark_email_read", 5000ms);
}

}  // namespace hub::auth
