#pragma once
// The home shell's tabs: which a role gets, in their fixed order, the badge
// each carries, and the names assistive technology reads for them.

#include <string>
#include <vector>

namespace hub {
struct NotificationState;
}

namespace hub::home {

enum class HomeTab { Home, Admin, Market, Farms, Messages, Profile };

struct HomeTabLook {
  const char* label;
  const char* icon;          // while not selected
  const char* selectedIcon;  // while selected
};

const HomeTabLook& homeTabLook(HomeTab tab);

// Admins get Admin, farmers and their employees Farms; every other role
// (a missing user counts as "customer") Home, Market, Messages, Profile.
std::vector<HomeTab> homeTabsFor(const std::string& role);

// The unread count on the tab: Market sums orders and market notifications.
int homeTabBadgeCount(HomeTab tab, const NotificationState& unread);

// "Messages, selected, 3 unread": the label, ", selected" when selected, and
// ", N unread" when the count is above 0.
std::string navDestinationSemanticLabel(const std::string& label, int count, bool selected);

// The bell's badge: the total, or "99+" above 99.
std::string bellBadgeText(int total);

// The index to show after the tab list changed from `before` to `after`: the
// same tab when it is still there, else the old index kept within the list.
int keptTabIndex(int index, const std::vector<HomeTab>& before, const std::vector<HomeTab>& after);

}  // namespace hub::home
