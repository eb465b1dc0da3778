/*
 * Holds the dashboard's content as data: which tiles, chips and counters a role gets, and how
 * dense the tile grid is at a given width. The two link functions choose by the role string and
 * return fresh lists in display order, built from shared constants and from entries made on the
 * spot. Nothing here navigates; a link only carries a kind and a path for the caller to act on.
 * The grid helpers depend on each other, since the tile shape follows the column count.
 */
#include "features/home/presentation/widgets/dashboard_links.h"

#include <algorithm>

#include "features/engagement/data/user_summary.h"
#include "shared/widgets/breakpoints.h"

namespace hub::home {
namespace {

using Kind = DashboardLink::Kind;

// One palette for links and counters, so that related entries can share a colour, such as orders
// in blue.
constexpr engine::Color kOrange = 0xFFFF7A00, kGreen = 0xFF43A047, kBlue = 0xFF1E88E5, kRed = 0xFFC62828,
                        kPurple = 0xFF8E24AA, kTeal = 0xFF00897B, kAmber = 0xFFF9A825, kIndigo = 0xFF3949AB,
                        kPink = 0xFFD81B60, kBrown = 0xFF6D4C41, kCyan = 0xFF00ACC1, kGrey = 0xFF78716C;

// Makes the common kind of link, whose path is a complete location.
DashboardLink push(std::string label, std::string icon, engine::Color color, std::string path) {
  return {std::move(label), std::move(icon), color, Kind::Push, std::move(path)};
}
// Here the path is only the part after the farm's id and must start with a slash. For a farm with
// id 7, "/analytics/forecast" leads to "/farms/7/analytics/forecast".
DashboardLink farmScoped(std::string label, std::string icon, engine::Color color, std::string suffix) {
  return {std::move(label), std::move(icon), color, Kind::FarmScoped, std::move(suffix)};
}

// Links offered in more than one list.
const DashboardLink kUsers = push("Users", "people", kBlue, "/admin/users");
// Each list that names one of these constants receives its own copy, so a changed label or path
// shows up wherever the link is offered, while a caller altering its list affects no other.
const DashboardLink kAdminAnalytics = push("Analytics", "analytics", kIndigo, "/admin/analytics");
const DashboardLink kAdminSettings = push("Settings", "settings", kGrey, "/admin/settings");
// Offered to super_admin alone; adminTiles and dashboardQuickActions each check for that before
// adding it.
const DashboardLink kDeletionRequests = push("Deletion requests", "delete_forever", kRed, "/admin/deletion-requests");
const DashboardLink kMultiFarmOverview = push("Multi-farm overview", "dashboard_customize", kTeal, "/farms/overview");
const DashboardLink kCollaborations = push("Collaborations", "groups", kPurple, "/collaborations");
const DashboardLink kPriorityListings =
    push("Priority listings", "rocket_launch", kPink, "/marketplace/seller/priority-listings");
const DashboardLink kCreditScore = push("Credit score", "account_balance", kIndigo, "/credit-score");
// This link and the forecasting one need a chosen farm before they can be opened, unlike the plain
// pushes around them.
const DashboardLink kAdvancedAnalytics = farmScoped("Advanced analytics", "analytics", kCyan, "/analytics/advanced");
const DashboardLink kForecasting = farmScoped("Forecasting", "timeline", kBlue, "/analytics/forecast");
const DashboardLink kReputation = push("Reputation", "star", kAmber, "/farms/reputation");
const DashboardLink kPriceBoard = push("Price Board", "trending_up", kGreen, "/market-intelligence/prices");
const DashboardLink kKnowledge = push("Knowledge", "lightbulb", kAmber, "/knowledge");
const DashboardLink kAchievements = push("Achievements", "emoji_events", kAmber, "/engagement/achievements");
const DashboardLink kDailySpin = push("Daily spin", "casino", kPurple, "/engagement/daily-spin");
const DashboardLink kChallenges = push("Challenges", "flag", kTeal, "/engagement/challenges");
const DashboardLink kMyOrders = push("My Orders", "shopping_bag", kBlue, "/orders");
const DashboardLink kMessages = push("Messages", "chat", kIndigo, "/chat");
const DashboardLink kFavorites = push("Favorites", "favorite", kPink, "/engagement/favorites");

// Gives 13 tiles to an admin and 14 to a super_admin. The list is built in two steps so that the
// extra tile lands right after "Users" and not at the end.
std::vector<DashboardLink> adminTiles(bool superAdmin) {
  std::vector<DashboardLink> tiles{push("Admin Dashboard", "dashboard", kIndigo, "/admin/dashboard"),
                                   push("Platform monitor", "monitor_heart", kRed, "/admin/monitor"), kUsers};
  if (superAdmin) tiles.push_back(kDeletionRequests);
  // The temporary list lives until the loop ends, and the non-const reference allows its entries
  // to be moved out; the shared constants in it are already copies.
  for (auto& t : std::vector<DashboardLink>{
           push("Verifications", "verified_user", kGreen, "/admin/verifications"),
           push("Farm Monitor", "agriculture", kGreen, "/admin/farms"),
           push("Market", "store", kOrange, "/admin/market"),
           push("Accounting", "account_balance", kTeal, "/admin/accounting"),
           push("Oversight", "visibility", kPurple, "/admin/oversight"),
           push("Market intel", "insights", kCyan, "/admin/market-intelligence"),
           push("Notifications", "notifications_active", kAmber, "/admin/notifications"), kAdminAnalytics,
           kAdminSettings, push("Knowledge mod", "lightbulb", kAmber, "/admin/knowledge")})
    tiles.push_back(std::move(t));
  return tiles;
}

// The order is the order of the tiles. The entries are a mix of kinds: advanced analytics and
// forecasting are farm-scoped, the rest are plain pushes.
std::vector<DashboardLink> farmerTiles() {
  return {push("My Farms", "agriculture", kGreen, "/farms"),
          kMultiFarmOverview,
          push("Sales CRM", "handshake", kOrange, "/crm"),
          push("Bookings", "event", kBlue, "/booking"),
          push("Clients", "people", kIndigo, "/booking/clients"),
          kCollaborations,
          push("My Products", "inventory_2", kBrown, "/marketplace?my_products=true"),
          push("Seller hub", "dashboard", kOrange, "/marketplace/seller"),
          kPriorityListings,
          push("Accounting", "account_balance", kTeal, "/accounting"),
          push("Farm team", "badge", kBlue, "/farmer-team"),
          kCreditScore,
          push("AI Tools", "psychology", kPurple, "/ai-tools"),
          kAdvancedAnalytics,
          kForecasting,
          kReputation,
          kPriceBoard,
          kKnowledge,
          push("Post wanted", "request_quote", kOrange, "/marketplace/demand"),
          push("Log reminders", "alarm", kRed, "/engagement/log-reminders"),
          kAchievements,
          push("Farm posts", "campaign", kPink, "/engagement/posts"),
          kDailySpin,
          kChallenges};
}

// Also the fallback of dashboardNavItems, so a role the application does not recognise, or an
// empty one, gets these tiles.
std::vector<DashboardLink> customerTiles() {
  return {push("Browse Products", "storefront", kOrange, "/marketplace"),
          kMyOrders,
          kPriceBoard,
          push("Demand Board", "request_quote", kOrange, "/market-intelligence/demand"),
          kMessages,
          push("Notifications", "notifications", kAmber, "/notifications"),
          kKnowledge,
          kFavorites,
          push("Standing orders", "repeat", kTeal, "/engagement/standing-orders"),
          kAchievements,
          push("Savings", "savings", kGreen, "/engagement/savings"),
          push("Group buys", "groups", kPurple, "/engagement/group-buys"),
          kDailySpin,
          kChallenges,
          push("Delivery planner", "calendar_month", kBlue, "/engagement/delivery-planner")};
}

// Tiles follow the fixed order of the checks below, not the order of the permissions. A permission
// with no check here adds nothing.
std::vector<DashboardLink> employeeTiles(const std::vector<std::string>& permissions) {
  // Compares whole keys, case included, so "farms.view" is not matched by "farms" or "Farms.view".
  auto granted = [&](const char* key) {
    return std::find(permissions.begin(), permissions.end(), key) != permissions.end();
  };
  std::vector<DashboardLink> tiles;
  if (granted("farms.view")) tiles.push_back(push("Farms", "agriculture", kGreen, "/farms"));
  if (granted("marketplace.view"))
    tiles.push_back(push("Products", "inventory_2", kBrown, "/marketplace?my_products=true"));
  if (granted("orders.view")) tiles.push_back(push("Orders", "receipt", kBlue, "/orders"));
  if (granted("chat.use")) tiles.push_back(kMessages);
  // Tests the tiles and not the permissions, so an employee whose only permissions have no tile
  // here also gets this entry. Its path is empty because this kind leads nowhere.
  if (tiles.empty()) tiles.push_back({"No access", "lock_outline", kGrey, Kind::NoAccess, ""});
  return tiles;
}

}  // namespace

// Only the employee branch looks at the permissions; for other roles the argument has no effect.
// The two administrator roles share one list, with a flag for the difference.
std::vector<DashboardLink> dashboardNavItems(const std::string& role, const std::vector<std::string>& permissions) {
  if (role == "admin" || role == "super_admin") return adminTiles(role == "super_admin");
  if (role == "farmer") return farmerTiles();
  if (role == "farm_employee") return employeeTiles(permissions);
  return customerTiles();
}

// Chips are chosen separately from the tiles, so adding a link to one list does not add it to the
// other. Some chips repeat a tile's destination under another label or icon, such as "My Orders"
// with a receipt.
std::vector<DashboardLink> dashboardQuickActions(const std::string& role) {
  if (role == "farmer")
    return {push("Seller hub", "storefront", kOrange, "/marketplace/seller"),
            kCollaborations,
            push("My Orders", "receipt", kBlue, "/orders"),
            push("Offers sent", "handshake", kOrange, "/marketplace/offers?view=buyer"),
            kPriceBoard,
            kCreditScore,
            kAdvancedAnalytics,
            kForecasting,
            kMultiFarmOverview,
            kPriorityListings,
            kReputation,
            push("Log today", "edit_note", kGreen, "/farms")};
  if (role == "admin" || role == "super_admin") {
    // "Admin Home" is written out in full because the push helper cannot make a link that replaces
    // the current location.
    std::vector<DashboardLink> chips{{"Admin Home", "home", kIndigo, Kind::Replace, "/admin"},
                                     kUsers,
                                     push("Farms", "agriculture", kGreen, "/admin/farms"),
                                     kAdminAnalytics,
                                     kAdminSettings};
    // Comes last among the chips, unlike in the tile grid.
    if (role == "super_admin") chips.push_back(kDeletionRequests);
    return chips;
  }
  // "Prices" opens the same location as kPriceBoard under a shorter label, so a change to that
  // path has to be made in both places.
  return {push("Browse", "storefront", kOrange, "/marketplace"),
          kMyOrders,
          push("My offers", "handshake", kOrange, "/marketplace/offers"),
          push("Prices", "trending_up", kGreen, "/market-intelligence/prices"),
          kMessages,
          kFavorites};
}

std::string noAccessMessage(const std::optional<std::string>& employerName) {
  return "Your employer (" + employerName.value_or("your employer") + ") has not granted any permissions yet.";
}

// A farmer with a streak of 5 gets Orders, Farms, Products, Streak and Messages; with a streak of
// 0 the list has four entries. A customer gets three, and a role that is neither gets only Orders
// and Messages.
std::vector<DashboardStat> dashboardStats(const std::string& role, const engagement::UserSummary& summary) {
  std::vector<DashboardStat> stats{{"Orders", std::to_string(summary.ordersCount), "shopping_bag", kBlue}};
  if (role == "farmer") {
    stats.push_back({"Farms", std::to_string(summary.farmsCount), "agriculture", kGreen});
    stats.push_back({"Products", std::to_string(summary.productsCount), "inventory_2", kBrown});
    if (summary.maxStreak > 0)
      stats.push_back({"Streak", std::to_string(summary.maxStreak), "local_fire_department", kOrange});
  }
  if (role == "customer") stats.push_back({"Favorites", std::to_string(summary.favoritesCount), "favorite", kPink});
  // Added after the role checks so that it stays last; the number shown is that of unread
  // messages.
  stats.push_back({"Messages", std::to_string(summary.unreadMessages), "chat", kIndigo});
  return stats;
}

// Only the count for narrow windows is decided here: 320 wide gives 2 and 360 gives 3. The 4 and 6
// are passed along for the shared breakpoints to choose from, so the grid changes with the rest of
// the layout.
int dashboardGridColumns(double windowWidth) {
  return widgets::Breakpoints::gridCrossAxisCount(windowWidth, windowWidth >= 360 ? 3 : 2, 4, 6);
}

// A smaller ratio means a taller tile: 100 wide is about 118 high at 0.85 and about 139 at 0.72.
double dashboardTileAspectRatio(double windowWidth) {
  if (!widgets::Breakpoints::isMobile(windowWidth)) return 0.95;
  // Asks for the column count instead of testing the width again, so the ratio and the number of
  // columns switch at the same width.
  return dashboardGridColumns(windowWidth) == 2 ? 0.85 : 0.72;
}

}  // namespace hub::home
