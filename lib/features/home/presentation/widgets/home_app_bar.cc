/*
 * Builds the bar as a tree of nodes: homeAppBar makes the logo title and collects the action
 * buttons in the order they are listed. The bell and the theme switch wrap their buttons in a
 * Consumer, whose ref lets them watch a provider and rebuild when it changes; the help button and
 * the account menu only navigate or sign out. Handlers run after the build that made them, so the
 * context, notifier or state object each one points to must still exist then. Navigation tasks are
 * detached, so no handler waits for them.
 */
#include "features/home/presentation/widgets/home_app_bar.h"

#include "core/help/help_index.h"
#include "core/offline/presentation/manual_sync_button.h"
#include "core/offline/presentation/sync_indicator.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/theme_mode_notifier.h"
#include "features/home/presentation/widgets/home_tabs.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/providers/notification_provider.h"

namespace hub::home {
namespace {

using namespace engine;

constexpr Color kBrandOrange = 0xFFFF7A00;

Node logoTitle(BuildContext& context) {
  const auto& theme = theme::themeOf(context);
  BoxProps tile;
  tile.width = 34;
  tile.height = 34;
  tile.color = kBrandOrange;
  tile.radius = BorderRadius::all(8);
  tile.clip = true;
  // The tile gets either a thin border in the divider colour (dark theme) or an orange shadow
  // (light theme), not both.
  if (theme.isDark())
    tile.border = BorderSide{.color = theme.divider, .width = 1};
  else
    tile.shadows = {Shadow{.color = Color(kBrandOrange).withOpacity(0.35), .offset = {0, 4}, .blur = 12}};
  tile.child = Image(ImageSource::asset(kHomeLogoAsset), {.width = 34,
                                                          .height = 34,
                                                          .fit = BoxFit::Cover,
                                                          .radius = BorderRadius::all(8),
                                                          .semantics = {.excluded = true}});
  TextStyle title = theme.textTheme.titleLarge.merged({.fontWeight = 800, .letterSpacing = -0.3});
  // The row takes only the width it needs, and Flexible lets the name give way when space is
  // short: it stays on one line and ends in an ellipsis.
  return Row({.size = MainAxisSize::Min},
             {Box(tile), SizedBox(10, std::nullopt),
              Flexible(Text("Quorvel Hub",
                            {.style = title, .maxLines = 1, .overflow = TextOverflow::Ellipsis, .softWrap = false}))});
}

Node helpButton(BuildContext& context) {
  // The handler keeps a pointer, not a copy, so the router is looked up at the press and the
  // caller's context has to outlive the button.
  BuildContext* ctx = &context;
  return IconButton({.onPressed =
                         [ctx] {
                           detach(platform::pushBuiltPage(
                               platform::Router::of(*ctx),
                               [](BuildContext&, const platform::RouteState&) { return make<help::HelpIndexPage>(); }));
                         },
                     .icon = "help_outline",
                     .tooltip = "Help & User Guide"});
}

class HomeAccountMenuState final : public platform::ConsumerState<HomeAccountMenu> {
  Task<void> logout() {
    auto signingOut = ref().notifier(authProvider).logout();
    // The login page replaces the current one only after the sign-out has finished; if logout()
    // throws, the replace is skipped.
    co_await signingOut;
    platform::Router::of(context()).replace("/login");
  }

  // The index is the position in build()'s item list, and the divider takes a place there: Profile
  // 0, Settings 1, divider 2, Logout 3. Adding or moving an item means changing these numbers too.
  void choose(int index) {
    auto& router = platform::Router::of(context());
    if (index == 0) detach(router.pushAny("/profile"));
    if (index == 1) detach(router.pushAny("/settings"));
    if (index == 3) detach(logout());
  }

  Node build(BuildContext&, platform::WidgetRef&) override {
    return MenuButton({.items = {{.label = "Profile", .icon = "person_outline"},
                                 {.label = "Settings", .icon = "settings"},
                                 {.divider = true},
                                 {.label = "Logout", .icon = "logout", .destructive = true}},
                       .onSelected = [this](int index) { choose(index); },
                       .icon = "more_vert",
                       .tooltip = "Account"});
  }
};

}  // namespace

Node NotificationBell::build(BuildContext& context) const {
  return make<platform::Consumer>([](BuildContext& ctx, platform::WidgetRef& ref) {
    // Watching the provider reruns this builder when the notification state changes, so icon,
    // tooltip, semantic label and badge are all derived from the same total.
    const int total = ref.watch(notificationProvider).total;
    const bool any = total >= 1;
    BuildContext* c = &ctx;
    Node button = IconButton(
        {.onPressed = [c] { detach(platform::Router::of(*c).pushAny("/notifications")); },
         .icon = any ? "notifications_active" : "notifications_none",
         .tooltip = any ? std::to_string(total) + " unread notifications" : "Notifications",
         .semantics = {.label = any ? "Notifications, " + std::to_string(total) + " unread" : "Notifications",
                       .role = SemanticRole::Button}});
    // At a total of 0 the badge is hidden and its text left empty; at 120 it reads "99+", while
    // the tooltip and the semantic label still give 120.
    return Badge({.label = any ? bellBadgeText(total) : std::string(), .visible = any}, std::move(button));
  });
}

Node ThemeSwitchButton::build(BuildContext&) const {
  return make<platform::Consumer>([](BuildContext&, platform::WidgetRef& ref) {
    // Icon and tooltip name the mode a press leads to, not the present one. Any mode other than
    // dark counts as light here.
    const bool dark = ref.watch(theme::themeModeProvider) == theme::ThemeMode::dark;
    auto* notifier = &ref.notifier(theme::themeModeProvider);
    return IconButton({.onPressed = [notifier] { notifier->toggleTheme(); },
                       .icon = dark ? "light_mode" : "dark_mode",
                       .tooltip = dark ? "Switch to Light Mode" : "Switch to Dark Mode"});
  });
}

std::unique_ptr<StateBase> HomeAccountMenu::createState() const { return std::make_unique<HomeAccountMenuState>(); }

Node homeAppBar(BuildContext& context, bool desktop) {
  std::vector<Node> actions{make<offline::SyncIndicator>(),    SizedBox(8, std::nullopt),
                            make<offline::ManualSyncButton>(), make<NotificationBell>(),
                            make<ThemeSwitchButton>(),         helpButton(context)};
  // The menu is appended last, so it ends the row of actions; without it the bar offers neither
  // Profile, Settings nor Logout.
  if (desktop) actions.push_back(make<HomeAccountMenu>());
  return AppBar({.title = logoTitle(context), .showBack = false, .actions = std::move(actions)});
}

}  // namespace hub::home
