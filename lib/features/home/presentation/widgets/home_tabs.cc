/*
 * Holds the tab rules as plain functions without state of their own: a role gives the tab list, a
 * tab gives its look and unread count, and keptTabIndex carries a selection over when the list
 * changes. Positions in a list differ between roles, so an index means something only together
 * with the list it came from.
 */
#include "features/home/presentation/widgets/home_tabs.h"

#include <algorithm>

#include "shared/providers/notification_provider.h"

namespace hub::home {

const HomeTabLook& homeTabLook(HomeTab tab) {
  // Indexed by the enum's value, so the rows must stay in the order of HomeTab, with one row for
  // each tab.
  static const HomeTabLook looks[] = {
      // The icon font has no outlined form of these four.
      {"Home", "dashboard", "dashboard"},
      {"Admin", "admin_panel_settings", "admin_panel_settings"},
      {"Market", "storefront", "storefront"},
      {"Farms", "agriculture", "agriculture"},
      {"Messages", "chat_bubble_outline", "chat_bubble"},
      {"Profile", "person_outline", "person"},
  };
  return looks[static_cast<int>(tab)];
}

std::vector<HomeTab> homeTabsFor(const std::string& role) {
  if (role == "admin" || role == "super_admin")
    return {HomeTab::Home, HomeTab::Admin, HomeTab::Market, HomeTab::Messages, HomeTab::Profile};
  if (role == "farmer" || role == "farm_employee")
    return {HomeTab::Home, HomeTab::Market, HomeTab::Farms, HomeTab::Messages, HomeTab::Profile};
  return {HomeTab::Home, HomeTab::Market, HomeTab::Messages, HomeTab::Profile};
}

int homeTabBadgeCount(HomeTab tab, const NotificationState& unread) {
  switch (tab) {
    case HomeTab::Admin: return unread.unreadAdmin();
    case HomeTab::Market: return unread.unreadOrders() + unread.unreadMarket();
    case HomeTab::Farms: return unread.unreadFarm();
    case HomeTab::Messages: return unread.unreadMessages();
    case HomeTab::Home:
    case HomeTab::Profile: return 0;
  }
  return 0;
}

std::string navDestinationSemanticLabel(const std::string& label, int count, bool selected) {
  std::string out = label;
  if (selected) out += ", selected";
  if (count > 0) out += ", " + std::to_string(count) + " unread";
  return out;
}

std::string bellBadgeText(int total) { return total > 99 ? "99+" : std::to_string(total); }

// Going from the farmer's list to the admin's, Market moves from index 1 to 2. Farms, at index 2,
// has no counterpart there, so index 2 is kept and now shows Market.
int keptTabIndex(int index, const std::vector<HomeTab>& before, const std::vector<HomeTab>& after) {
  if (after.empty()) return 0;
  if (index >= 0 && static_cast<size_t>(index) < before.size()) {
    auto it = std::find(after.begin(), after.end(), before[static_cast<size_t>(index)]);
    if (it != after.end()) return static_cast<int>(it - after.begin());
  }
  // The early return for an empty list matters here: the upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  return std::clamp(index, 0, static_cast<int>(after.size()) - 1);
}

}  // namespace hub::home
