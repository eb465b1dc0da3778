/*
 * Draws the admin console's home screen as a grid of tiles, one for each navigation item that the
 * shell gives for the user's role. On each build the session is watched, the role goes through
 * adminLinksForRole to become a list of links, and a layout callback turns those into tiles once
 * the grid's width is known. Tapping a tile replaces the current route with the link's route.
 * Logging out goes through the shared runAdminLogout helper.
 */
#include "features/admin/presentation/pages/admin_home_page.h"

#include <algorithm>
#include <cmath>

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/quorvel_layout.h"
#include "engine/ui/ui.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/widgets/admin_dialogs.h"
#include "features/admin/presentation/widgets/admin_shell.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// The home page's tiles are the rail's sections; two of them carry a
// longer name here.
std::string tileLabel(const std::string& railLabel) {
  // The match is on the exact rail text, so renaming either label in the shell silently brings the
  // short name back here.
  if (railLabel == "Monitor") return "Platform monitor";
  if (railLabel == "Actions") return "Actions log";
  return railLabel;
}

class AdminHomePageState final : public platform::ConsumerState<AdminHomePage> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState auth = ref.watch(authProvider);
    // Stays empty when nobody is signed in; navItemsForRole then decides what an absent role may
    // see.
    std::optional<std::string> role;
    if (auth.user) role = auth.user->role;
    const auto& th = theme::themeOf(context);
    TextStyle heading = th.textTheme.headlineSmall;
    heading.fontWeight = 700;
    TextStyle muted = th.textTheme.bodyMedium;
    muted.color = th.colorScheme.onSurfaceVariant;
    // The window's width is read here and the grid's own width inside the layout callback, because
    // adminHomeColumns needs both.
    const double windowWidth = WindowMetrics::sizeOf(context).width;
    auto links = adminLinksForRole(role);
    // Links and window width are captured by value, so the callback doesn't depend on build's
    // locals still existing when layout runs it.
    Node grid = LayoutBuilder([this, links, windowWidth](BuildContext& c, BoxConstraints constraints) {
      std::vector<Node> tiles;
      for (const auto& link : links) tiles.push_back(tile(c, link));
      return Grid({.crossAxisCount = adminHomeColumns(windowWidth, constraints.maxWidth),
                   .childAspectRatio = 1.1,
                   .mainAxisSpacing = 12,
                   .crossAxisSpacing = 12},
                  std::move(tiles));
    });
    Node body = ScrollView(
        Padding(theme::QuorvelLayout::pageGutters(context),
                Center(Box({.maxWidth = 900},
                           Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                                  {Text("Admin", {.style = heading}),
                                   Text("Choose a section below to manage the platform.", {.style = muted}),
                                   SizedBox(std::nullopt, 8), std::move(grid)})))));
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Admin Home",
              .leading = widgets::appBarBackButton(context, kAdminDashboardLocation),
              .actions = {IconButton({.onPressed = [this] { platform::Router::of(this->context()).replace("/home"); },
                                      .icon = "home",
                                      .tooltip = "Back to app"}),
                          IconButton({.action = [this] { return runAdminLogout(*this, this->ref().container()); },
                                      .icon = "logout",
                                      .tooltip = "Logout"})}}),
         .body = std::move(body)});
  }

 private:
  Node tile(BuildContext& context, const AdminLink& link) {
    const auto& th = theme::themeOf(context);
    TextStyle label = th.textTheme.titleSmall;
    label.fontWeight = 600;
    // A copy for the tap handler, since link refers to an element of the list held by the layout
    // callback.
    const std::string route = link.route;
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Center(Column(
            {.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 8},
            {Icon(link.icon, {.size = 32, .color = th.colorScheme.primary}),
             Text(link.label,
                  {.style = label, .align = TextAlign::Center, .maxLines = 2, .overflow = TextOverflow::Ellipsis})})),
        .padding = EdgeInsets::all(12),
        .onTap = [this, route] { platform::Router::of(this->context()).replace(route); }});
  }
};

}  // namespace

std::vector<AdminLink> adminLinksForRole(const std::optional<std::string>& role) {
  std::vector<AdminLink> out;
  // Filtering by role and ordering are left to navItemsForRole, so the tiles can't drift from the
  // rail; only the label may change on the way.
  for (const auto& item : AdminShell::navItemsForRole(role))
    out.push_back({tileLabel(item.label), item.route, item.icon, item.superAdminOnly});
  return out;
}

int adminHomeColumns(double windowWidth, double gridWidth) {
  if (windowWidth < 600) return 2;
  // A 900 pixel grid gives 900 / 200 = 4.5, floored to 4; 300 gives 1, raised to 2; 1300 gives 6,
  // lowered to 5. This page caps its content at 900, so it shows 4 columns at most.
  return std::clamp(static_cast<int>(std::floor(gridWidth / 200)), 2, 5);
}

std::unique_ptr<StateBase> AdminHomePage::createState() const { return std::make_unique<AdminHomePageState>(); }

}  // namespace hub::admin
