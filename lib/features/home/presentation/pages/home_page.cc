/*
 * Draws the home shell: the tabs a role may use, the navigation that switches between them and the
 * page of the selected one. Every build derives the tab list from the role, corrects the selection
 * if the list changed, then builds the destinations and the stacked pages from that same list. A
 * single index links all three, so their order must agree. Pages are cached per tab and each sits
 * in its own error boundary, so switching tabs only changes which one is visible.
 */
#include "features/home/presentation/pages/home_page.h"

#include <map>

#include "core/session/auth_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/error_boundary.h"
#include "features/farmer_team/presentation/widgets/employer_context_banner.h"
#include "features/home/presentation/pages/chat_page.h"
#include "features/home/presentation/pages/dashboard_page.h"
#include "features/home/presentation/pages/farms_page.h"
#include "features/home/presentation/pages/marketplace_page.h"
#include "features/home/presentation/pages/profile_page.h"
#include "features/home/presentation/widgets/area_placeholder.h"
#include "features/home/presentation/widgets/home_app_bar.h"
#include "features/home/presentation/widgets/home_tabs.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/providers/notification_provider.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/nested_tab_header.h"

namespace hub::home {
namespace {

using namespace engine;
using widgets::Breakpoints;

// The administrators' dashboard joins with the console; its slot keeps the
// tab's header.
Node adminTab() {
  return Column({.crossAxis = CrossAxisAlignment::Stretch},
                {make<widgets::NestedTabHeader>(widgets::NestedTabHeaderProps{.title = "Admin"}),
                 Expanded(make<AreaPlaceholder>("admin_panel_settings", "Admin dashboard"))});
}

Node pageFor(HomeTab tab) {
  switch (tab) {
    case HomeTab::Home: return make<DashboardPage>();
    case HomeTab::Admin: return adminTab();
    case HomeTab::Market: return make<MarketplacePage>();
    case HomeTab::Farms: return make<FarmsPage>();
    case HomeTab::Messages: return make<ChatPage>();
    case HomeTab::Profile: return make<ProfilePage>();
  }
  // Reached only by a value that names no tab; each case above returns.
  return {};
}

// Each destination's tooltip is also its accessible name: "Messages, selected, 3 unread".
std::vector<NavDestination> destinationsFor(const std::vector<HomeTab>& tabs, const NotificationState& unread,
                                            int selected) {
  std::vector<NavDestination> out;
  // Destinations keep the order of the tabs, so the index the navigation reports back is an index
  // into tabs_.
  for (size_t i = 0; i < tabs.size(); ++i) {
    const HomeTabLook& look = homeTabLook(tabs[i]);
    // A count of 3 shows the badge "3"; zero gives an empty text and hides the badge.
    const int count = homeTabBadgeCount(tabs[i], unread);
    out.push_back({.icon = look.icon,
                   .selectedIcon = look.selectedIcon,
                   .label = look.label,
                   .badge = count > 0 ? std::to_string(count) : std::string(),
                   .showBadge = count > 0,
                   .tooltip = navDestinationSemanticLabel(look.label, count, static_cast<int>(i) == selected)});
  }
  return out;
}

class HomePageState final : public platform::ConsumerState<HomePage> {
  // A position in tabs_, not a HomeTab, so it has a meaning only together with the current list.
  int selected_ = 0;
  // The list used by the last build, kept so that the next one can notice a change. It starts
  // empty.
  std::vector<HomeTab> tabs_;
  // One page per tab, made once: the identical node skips the page on every
  // rebuild of the shell (badges, resizing), and the key keeps its state when
  // the tab list changes around it.
  std::map<HomeTab, Node> pages_;

  void select(int index) {
    // Choosing the current tab again changes nothing and causes no rebuild.
    if (index == selected_) return;
    setState([&] { selected_ = index; });
  }

  // A tab whose page fails shows the error box in its place; the other tabs
  // and the navigation keep working, and Back goes to the first tab.
  Node guardedPage(HomeTab tab) {
    const std::string label = homeTabLook(tab).label;
    return make<ErrorBoundary>(ErrorBoundaryProps{
        .child = pageFor(tab), .location = label + " tab of /home", .fallback = [this, tab](BuildContext& context) {
          // Worked out when the fallback is built, not when the page is made, because the cached
          // page can outlive a change of the tab list. The first tab gets an empty function: going
          // back to index 0 would only lead to the failed page itself.
          const bool first = !tabs_.empty() && tabs_.front() == tab;
          return platform::pageFaultBox(
              context, first ? std::function<void()>() : [this] { select(0); });
        }});
  }

  // Returns the pages of all current tabs in the order of tabs_, which lets selected_ pick the
  // visible one. Pages for all tabs are created on the first call, not when a tab is first opened.
  Node content() {
    std::vector<Node> children;
    for (HomeTab tab : tabs_) {
      auto it = pages_.find(tab);
      // A page is made only when its tab has none yet; otherwise the stored node is used again.
      if (it == pages_.end()) it = pages_.emplace(tab, guardedPage(tab).withKey(homeTabLook(tab).label)).first;
      children.push_back(it->second);
    }
    // Pages of tabs that left the list are dropped, so a tab that comes back later starts with a
    // new page. erase returns the next entry, which is why the loop advances by hand only when it
    // keeps one.
    for (auto it = pages_.begin(); it != pages_.end();) {
      if (std::find(tabs_.begin(), tabs_.end(), it->first) == tabs_.end())
        it = pages_.erase(it);
      else
        ++it;
    }
    // Every page fills the content area; only the selected one shows.
    return Stack({.fit = StackFit::Expand, .index = selected_}, std::move(children));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& auth = ref.watch(authProvider);
    const std::string role = auth.user ? auth.user->role : "customer";
    const NotificationState& unread = ref.watch(notificationProvider);
    std::vector<HomeTab> tabs = homeTabsFor(role);
    // This also runs on the first build, when tabs_ is still empty. selected_ is assigned without
    // setState because the build is already under way. It must come before tabs_ is overwritten,
    // since keptTabIndex compares both lists, and before the destinations and pages below read
    // either field.
    if (tabs != tabs_) {
      // The role changed under the shell (signing out, for one): the index
      // must still name a tab of the new list.
      selected_ = keptTabIndex(selected_, tabs_, tabs);
      tabs_ = std::move(tabs);
    }
    const auto& theme = theme::themeOf(context);
    const double width = WindowMetrics::sizeOf(context).width;
    // Three layouts follow from the width: a bottom bar on mobile, a rail with icons only in
    // between, and a rail with labels on desktop.
    const bool mobile = Breakpoints::isMobile(width);
    const bool desktop = Breakpoints::isDesktop(width);
    auto destinations = destinationsFor(tabs_, unread, selected_);
    auto onSelected = [this](int index) { select(index); };

    Node body;
    // Stays empty outside the mobile layout, so the scaffold gets a bottom bar or the body holds a
    // rail, never both.
    Node bottomBar;
    if (mobile) {
      body = content();
      // The bar itself sits in a box that supplies the glass colour and the shadow, and the
      // semantics group names it as the main navigation.
      BoxProps glass;
      glass.color = theme::quorvelExtras(context).glassColor;
      glass.shadows = theme::AppTheme::cardShadow(theme.brightness, true);
      bottomBar = Box(glass, WithSemantics({.label = "Main navigation", .role = SemanticRole::Group},
                                           NavigationBar({.destinations = std::move(destinations),
                                                          .selected = selected_,
                                                          .onSelected = onSelected})));
    } else {
      // The rail and the divider take their own width and Expanded leaves the rest to the pages.
      // Only one branch runs, so moving the destinations in each is sound.
      body = Row(
          {.crossAxis = CrossAxisAlignment::Stretch},
          {NavigationRail({.destinations = std::move(destinations),
                           .selected = selected_,
                           .onSelected = onSelected,
                           .labels = desktop ? NavLabels::All : NavLabels::None}),
           Divider({.axis = Axis::Vertical, .thickness = 1, .space = 1, .color = theme.divider}), Expanded(content())});
    }
    // The banner goes above whichever layout was built, the rail included, and Expanded gives the
    // layout the remaining height.
    if (role == "farm_employee")
      body = Column({.crossAxis = CrossAxisAlignment::Stretch},
                    {make<farmer_team::EmployerContextBanner>(true), Expanded(std::move(body))});
    return Scaffold(
        {.appBar = homeAppBar(context, desktop), .body = std::move(body), .bottomBar = std::move(bottomBar)});
  }
};

}  // namespace

std::unique_ptr<StateBase> HomePage::createState() const { return std::make_unique<HomePageState>(); }

}  // namespace hub::home
