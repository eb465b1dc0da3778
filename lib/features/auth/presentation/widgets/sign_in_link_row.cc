#include "features/auth/presentation/widgets/sign_in_link_row.h"

#include "core/theme/app_theme_scope.h"
#include "platform/routing/router.h"

namespace hub::auth {

using namespace engine;

Node signInLinkRow(BuildContext& context, std::string question, std::string label) {
  const auto& t = theme::themeOf(context);
  TextStyle muted = t.textTheme.bodyMedium;
  muted.color = t.colorScheme.onSurfaceVariant;
  // The router outlives its pages; the context of this build may not.
  platform::Router* router = &platform::Router::of(context);
  return Row({.mainAxis = MainAxisAlignment::Center},
             {Text(std::move(question), {.style = muted}),
              TextButton({.onPressed = [router] { router->go("/login"); }, .label = std::move(label)})});
}

}  // namespace hub::auth
