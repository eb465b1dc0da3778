/*
 * Builds the rail beside a console page and keeps its highlight in step with the location. The
 * state reads the signed-in user's role, filters the fixed section list by it and makes the rail's
 * destinations from the result. That filtered list also serves to find the selected entry and to
 * turn a tapped index back into a route, so the three must use the same list. Navigation goes
 * through the router's replace.
 */
#include "features/admin/presentation/widgets/admin_shell.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/locations/admin_locations.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"

namespace hub::admin {
namespace {

using namespace engine;

const std::vector<NavItem>& allItems() {
  static const std::vector<NavItem> items{
      {"Dashboard", kAdminDashboardLocation, "dashboard", false},
      {"Monitor", "/admin/monitor", "monitor_heart", false},
      {"Users", "/admin/users", "people", false},
      {"Farms", "/admin/farms", "agriculture", false},
      {"Market", "/admin/market", "store", false},
      {"Knowledge", "/admin/knowledge", "menu_book", false},
      {"Market intel", "/admin/market-intelligence", "show_chart", false},
      {"Accounting", "/admin/accounting", "account_balance", false},
      {"Oversight", "/admin/oversight", "visibility", false},
      {"Notifications", "/admin/notifications", "notifications_active", false},
      {"Analytics", "/admin/analytics", "analytics", false},
      {"Verifications", "/admin/verifications", "verified_user", false},
      {"Vet credentials", "/admin/vet/credentials", "medical_services", false},
      {"Vet AI data", "/admin/vet/contributions", "biotech", false},
      {"Deletion requests", "/admin/deletion-requests", "person_off", true},
      {"Settings", "/admin/settings", "settings", false},
      {"Actions", "/admin/actions", "history", false},
  };
  return items;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

class AdminShellState final : public platform::ConsumerState<AdminShell> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState auth = ref.watch(authProvider);
    if (WindowMetrics::sizeOf(context).width < 720) return widget().child;
    std::optional<std::string> role;
    if (auth.user) role = auth.user->role;
    // Indexes depend on the role: Settings is entry 15 for super_admin and 14 for others, who lack
    // Deletion requests. The tap handler therefore keeps its own copy of this list, which also
    // outlives this build call.
    auto items = AdminShell::navItemsForRole(role);
    std::vector<NavDestination> destinations;
    for (const auto& item : items)
      destinations.push_back({.icon = item.icon, .label = item.label, .tooltip = item.label});
    const auto& scheme = theme::themeOf(context).colorScheme;
    Node rail = NavigationRail({
        .destinations = std::move(destinations),
        .selected = AdminShell::selectedIndex(items, widget().location),
        .onSelected =
            [this, items](int i) {
              if (i >= 0 && i < static_cast<int>(items.size()))
                platform::Router::of(this->context()).replace(items[static_cast<size_t>(i)].route);
            },
        .labels = NavLabels::None,
        .leading = IconButton({.onPressed = [this] { platform::Router::of(this->context()).replace("/admin/home"); },
                               .icon = "apps",
                               .tooltip = "Admin Home"}),
        .trailing = IconButton({.onPressed = [this] { platform::Router::of(this->context()).replace("/home"); },
                                .icon = "home",
                                .tooltip = "Back to app"}),
    });
    return Row({.crossAxis = CrossAxisAlignment::Stretch},
               {Box({.width = 72,
                     .color = scheme.primary.withOpacity(0.03),
                     .border = BorderSide{.color = scheme.outlineVariant, .width = 1}},
                    // The rail scrolls when its entries are taller than the window.
                    ScrollView({.showScrollbar = false}, std::move(rail))),
                Expanded(widget().child)});
  }
};

}  // namespace

// An absent role compares unequal to "super_admin", so without a user the flagged section is left
// out and 16 of the 17 remain.
std::vector<NavItem> AdminShell::navItemsForRole(const std::optional<std::string>& role) {
  std::vector<NavItem> out;
  for (const auto& item : allItems())
    if (!item.superAdminOnly || role == "super_admin") out.push_back(item);
  return out;
}

// Expects a bare path: "/admin/users/42" gives 2, but a path with a query attached matches no
// entry and falls back to 0, the first one.
int AdminShell::selectedIndex(const std::vector<NavItem>& items, const std::string& location) {
  auto indexOf = [&](const std::string& route) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].route == route) return static_cast<int>(i);
    return 0;
  };
  // Order pages have no rail entry of their own, so they mark Market.
  if (startsWith(location, "/admin/orders")) return indexOf("/admin/market");
  // The added "/" keeps "/admin/market-intelligence" from matching "/admin/market". The dashboard,
  // first in the list, matches only exactly, so it cannot claim pages nested under its route.
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& route = items[i].route;
    if (location == route || (route != kAdminDashboardLocation && startsWith(location, route + "/")))
      return static_cast<int>(i);
  }
  return 0;
}

std::unique_ptr<StateBase> AdminShell::createState() const { return std::make_unique<AdminShellState>(); }

}  // namespace hub::admin
