// The home area's rules: tabs per role, badge sums and accessible names, the
// dashboard's tables, initials, reputation bands, activity items and the
// multi-farm overview's defaults.

#include <gtest/gtest.h>

#include "features/engagement/data/user_summary.h"
#include "features/farms/data/farm_overview_view.h"
#include "features/farms/data/reputation_band.h"
#include "features/home/data/activity_item.h"
#include "features/home/presentation/pages/profile_page.h"
#include "features/home/presentation/widgets/dashboard_links.h"
#include "features/home/presentation/widgets/home_tabs.h"
#include "platform/json/json_field_error.h"
#include "shared/providers/notification_provider.h"

namespace hub::home {
namespace {

using Json = nlohmann::json;

// Turns tabs into their labels in the given order, so that the expected lists can be written as
// plain text. The tests of this file call the rules directly, without a page or a server: tables
// of inputs on both sides of a limit, then the fallbacks for unknown roles and missing fields, and
// the malformed values that must be refused. What is fixed here is what the page tests see on the
// screen.
std::vector<std::string> labels(const std::vector<HomeTab>& tabs) {
  std::vector<std::string> out;
  for (HomeTab t : tabs) out.push_back(homeTabLook(t).label);
  return out;
}

TEST(HomeTabs, EachRoleGetsItsTabsInTheFixedOrder) {
  const std::vector<std::string> admin{"Home", "Admin", "Market", "Messages", "Profile"};
  const std::vector<std::string> farm{"Home", "Market", "Farms", "Messages", "Profile"};
  const std::vector<std::string> other{"Home", "Market", "Messages", "Profile"};
  // Role names are matched exactly: "Farmer" with a capital and the empty role get the same four
  // tabs as a customer.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"admin", admin},    {"super_admin", admin}, {"farmer", farm},  {"farm_employee", farm},
      {"customer", other}, {"moderator", other},   {"Farmer", other}, {"", other}};
  for (const auto& [role, expected] : cases) EXPECT_EQ(labels(homeTabsFor(role)), expected) << role;
}

TEST(HomeTabs, BadgesAreTheUnreadSumsAndTheBellCapsAt99) {
  // The types add up to 110 and the total is 100; the sums per tab are taken from the types alone.
  NotificationState unread{
      .total = 100,
      .unreadByType = {
          {"order_placed", 2}, {"product_low_stock", 3}, {"message_new", 100}, {"farm_alert", 1}, {"admin_alert", 4}}};
  // Market joins two types, 2 orders and 3 low stock notices.
  EXPECT_EQ(homeTabBadgeCount(HomeTab::Market, unread), 5);
  EXPECT_EQ(homeTabBadgeCount(HomeTab::Messages, unread), 100);  // no cap on tabs
  EXPECT_EQ(homeTabBadgeCount(HomeTab::Farms, unread), 1);
  EXPECT_EQ(homeTabBadgeCount(HomeTab::Admin, unread), 4);
  // None of these types belongs to Home, so its sum is 0 and not the total.
  EXPECT_EQ(homeTabBadgeCount(HomeTab::Home, unread), 0);
  // 99 is the last number shown in full.
  EXPECT_EQ(bellBadgeText(99), "99");
  EXPECT_EQ(bellBadgeText(100), "99+");
}

TEST(HomeTabs, AccessibleNamesSayWhetherSelectedAndHowManyUnread) {
  EXPECT_EQ(navDestinationSemanticLabel("Messages", 3, true), "Messages, selected, 3 unread");
  EXPECT_EQ(navDestinationSemanticLabel("Messages", 3, false), "Messages, 3 unread");
  EXPECT_EQ(navDestinationSemanticLabel("Home", 0, true), "Home, selected");
  // A negative count is treated like zero: the name has no unread part.
  EXPECT_EQ(navDestinationSemanticLabel("Profile", -2, false), "Profile");
}

TEST(HomeTabs, TheSelectionStaysWithinTheListWhenTheRoleChanges) {
  const auto farmer = homeTabsFor("farmer"), customer = homeTabsFor("customer"), admin = homeTabsFor("admin");
  // The old index is looked up in the old list, and the tab found there is searched for in the new
  // one. Index 4 is Profile for a farmer, which is index 3 for a customer.
  EXPECT_EQ(keptTabIndex(4, farmer, customer), 3);  // Profile stays Profile
  EXPECT_EQ(keptTabIndex(2, farmer, customer), 2);  // Farms is gone: the index kept within the list
  EXPECT_EQ(keptTabIndex(1, farmer, admin), 2);     // Market moves down one
  // Index 9 names no tab in an empty list, so it is only limited to the last customer tab, 3.
  EXPECT_EQ(keptTabIndex(9, {}, customer), 3);
  // An empty new list gives 0, so the result is not a valid index there.
  EXPECT_EQ(keptTabIndex(3, customer, {}), 0);
}

// Reduces links to their labels, keeping the order, for comparison as text.
std::vector<std::string> linkLabels(const std::vector<DashboardLink>& links) {
  std::vector<std::string> out;
  for (const auto& l : links) out.push_back(l.label);
  return out;
}

TEST(DashboardLinks, TileAndChipCountsPerRole) {
  struct Case {
    std::string role;
    size_t tiles, chips;
  };
  // "vet" is no known role and gets the customer's numbers. The permissions are left empty here;
  // the employee role, which depends on them, has its own test.
  for (const auto& c : {Case{"super_admin", 14, 6}, Case{"admin", 13, 5}, Case{"farmer", 24, 12},
                        Case{"customer", 15, 6}, Case{"moderator", 15, 6}, Case{"vet", 15, 6}}) {
    EXPECT_EQ(dashboardNavItems(c.role, {}).size(), c.tiles) << c.role;
    EXPECT_EQ(dashboardQuickActions(c.role).size(), c.chips) << c.role;
  }
  EXPECT_EQ(linkLabels(dashboardQuickActions("admin")).back(), "Settings");
  // The super admin's sixth chip comes after the admin's five, so the last label tells the two
  // lists apart.
  EXPECT_EQ(linkLabels(dashboardQuickActions("super_admin")).back(), "Deletion requests");
  EXPECT_EQ(dashboardQuickActions("admin")[0].kind, DashboardLink::Kind::Replace);
  // An employee's chips do not depend on permissions, so they stay usable even when the only tile
  // is "No access".
  EXPECT_EQ(dashboardQuickActions("farm_employee"), dashboardQuickActions("customer"));
  auto farmer = dashboardNavItems("farmer", {});
  // The index pins the place of the fourteenth tile: adding a farmer tile before it means changing
  // this test too.
  EXPECT_EQ(farmer[13].kind, DashboardLink::Kind::FarmScoped);
  EXPECT_EQ(farmer[13].path, "/analytics/advanced");
}

TEST(DashboardLinks, AnEmployeeGetsATilePerGrantedPermissionOrNoAccess) {
  // Three permissions give two tiles, because team.manage has none here. The order is that of the
  // tile table and not of the grants: Orders comes first although chat.use was listed first.
  EXPECT_EQ(linkLabels(dashboardNavItems("farm_employee", {"chat.use", "orders.view", "team.manage"})),
            (std::vector<std::string>{"Orders", "Messages"}));
  auto none = dashboardNavItems("farm_employee", {});
  // The size is asserted first, since the lines below read element 0.
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].label, "No access");
  EXPECT_EQ(none[0].kind, DashboardLink::Kind::NoAccess);
  EXPECT_EQ(noAccessMessage("Banda Farms"), "Your employer (Banda Farms) has not granted any permissions yet.");
  // Without a name the text "your employer" fills the brackets, so the sentence stays whole.
  EXPECT_EQ(noAccessMessage(std::nullopt), "Your employer (your employer) has not granted any permissions yet.");
}

TEST(DashboardLinks, CountersPerRole) {
  // Runs the rule for one role and streak and joins label and value, as in "Orders 4". The
  // counters not set here stay at 0.
  auto of = [](const std::string& role, std::int64_t streak) {
    std::vector<std::string> out;
    for (const auto& s : dashboardStats(role, {.ordersCount = 4, .maxStreak = streak}))
      out.push_back(s.label + " " + s.value);
    return out;
  };
  EXPECT_EQ(of("farmer", 0), (std::vector<std::string>{"Orders 4", "Farms 0", "Products 0", "Messages 0"}));
  // A streak of 3 adds an entry before Messages, while the streak of 0 above leaves it out. The
  // other counters are listed even at 0.
  EXPECT_EQ(of("farmer", 3), (std::vector<std::string>{"Orders 4", "Farms 0", "Products 0", "Streak 3", "Messages 0"}));
  // The same streak is ignored for a customer and an admin.
  EXPECT_EQ(of("customer", 3), (std::vector<std::string>{"Orders 4", "Favorites 0", "Messages 0"}));
  EXPECT_EQ(of("admin", 3), (std::vector<std::string>{"Orders 4", "Messages 0"}));
}

TEST(DashboardLinks, GridColumnsAndTileShapeByWindowWidth) {
  // The widths stand in pairs around the limits 360, 600 and 1200. The ratio changes at the first
  // two only: 1199 and 1200 differ in columns, 4 and 6, but share 0.95.
  const std::tuple<double, int, double> cases[] = {{359, 2, 0.85}, {360, 3, 0.72},  {599, 3, 0.72},
                                                   {600, 4, 0.95}, {1199, 4, 0.95}, {1200, 6, 0.95}};
  for (const auto& [width, columns, ratio] : cases) {
    EXPECT_EQ(dashboardGridColumns(width), columns) << width;
    EXPECT_DOUBLE_EQ(dashboardTileAspectRatio(width), ratio) << width;
  }
}

TEST(ProfileTab, RoleTextKeepsEverythingButTheFirstLetter) {
  // The underscore stays and the second word keeps its small letter; this is not the title form
  // used for activities.
  EXPECT_EQ(profileRoleText("farm_employee"), "Farm_employee");
  EXPECT_EQ(profileRoleText("super_admin"), "Super_admin");
}

TEST(Reputation, BandsSwitchAt80_60And40OnTheUnroundedScore) {
  // 79.6 stays "Good" although it would round to 80, and a score equal to a limit belongs to the
  // upper band. The two lowest bands share one colour, so only the label tells them apart.
  const std::tuple<double, const char*, engine::Color> cases[] = {
      {80, "Excellent", 0xFF43A047},       {79.6, "Good", 0xFFF9A825}, {60, "Good", 0xFFF9A825},
      {59.9, "Fair", 0xFFC62828},          {40, "Fair", 0xFFC62828},   {39.9, "Needs Improvement", 0xFFC62828},
      {0, "Needs Improvement", 0xFFC62828}};
  for (const auto& [score, label, color] : cases) {
    EXPECT_EQ(farms::reputationLabel(score), label) << score;
    EXPECT_EQ(farms::reputationColor(score), color) << score;
  }
}

TEST(ActivityItem, ReadsTheEntryAndRefusesMalformedOnes) {
  auto item = ActivityItem::fromJson({{"id", 3},
                                      {"user_id", 1},
                                      {"activity_type", "order_placed"},
                                      {"activity_metadata", {{"order_id", 7}}},
                                      {"created_at", "2025-03-07T10:00:00Z"}});
  // The title is made from the type, with the underscore turned into a space and each word
  // capitalised.
  EXPECT_EQ(item.displayTitle(), "Order Placed");
  EXPECT_EQ(item.displayDescription(), "Placed an order");
  EXPECT_EQ(item.icon(), "shopping_bag");
  EXPECT_EQ(item.createdAt.day(), 7);
  // Missing fields are allowed and lead to the general texts and icon.
  auto unknown = ActivityItem::fromJson(Json::object());
  EXPECT_EQ(unknown.activityType, "unknown");
  EXPECT_EQ(unknown.displayTitle(), "Activity");
  EXPECT_EQ(unknown.displayDescription(), "User activity");
  EXPECT_EQ(unknown.icon(), "history");
  // Each value has one field of the wrong kind, and the last is no object at all. A field that is
  // present but malformed throws, unlike a missing one, and a fraction such as 1.5 is not accepted
  // as an id.
  for (const Json& bad : {Json{{"id", "3"}}, Json{{"user_id", 1.5}}, Json{{"activity_type", 4}},
                          Json{{"activity_metadata", "x"}}, Json{{"created_at", "yesterday"}}, Json::array()})
    EXPECT_THROW(ActivityItem::fromJson(bad), platform::JsonFieldError) << bad.dump();
}

TEST(ActivityItem, TapsOpenOnlyRoutesBuiltFromIntegerIds) {
  // Builds an entry from a type and its metadata and returns the route a tap would open. Null
  // metadata is left out of the entry, so that case tests a missing field and not a null one.
  auto target = [](const char* type, Json metadata) {
    Json entry{{"activity_type", type}};
    if (!metadata.is_null()) entry["activity_metadata"] = metadata;
    return ActivityItem::fromJson(entry).targetRoute();
  };
  EXPECT_EQ(target("message_sent", {{"room_id", 12}}), "/chat/12");
  // An id sent as text is accepted when the whole text is an integer.
  EXPECT_EQ(target("order_placed", {{"order_id", "7"}}), "/marketplace/orders/7");
  EXPECT_EQ(target("farm_log_created", {{"farm_id", 5}}), "/farms/5/logs");
  EXPECT_EQ(target("product_created", {{"product_id", 9}}), "/marketplace/products/9");
  EXPECT_EQ(target("order_placed", nullptr), std::nullopt);
  // The key has to fit the type: a room id does not open an order.
  EXPECT_EQ(target("order_placed", {{"room_id", 7}}), std::nullopt);
  // The values go into a path, so the whole of each must be an integer. "7?x=1" and "7/edit" are
  // refused although they start with a digit, and so are a fraction, a boolean and an empty text.
  for (const Json& hostile :
       {Json("../../admin/users"), Json("7?x=1"), Json("7/edit"), Json(7.5), Json(true), Json("")})
    EXPECT_EQ(target("order_placed", {{"order_id", hostile}}), std::nullopt) << hostile.dump();
  // The id is valid, but this type has no target; product_created with the same id does open the
  // product.
  EXPECT_EQ(target("product_sold", {{"product_id", 9}}), std::nullopt);
  EXPECT_EQ(target("knowledge_shared", {{"id", 9}}), std::nullopt);
}

TEST(ActivityItem, RelativeTime) {
  const auto created = platform::DateTime::local(2025, 3, 7, 9, 5);
  // The pairs stand on both sides of each change of unit, and parts of a unit are dropped: 3599 s
  // is 59 whole minutes. A time in the future counts as "just now". From 7 full days on, the
  // creation date is shown as day/month/year without leading zeros.
  const std::pair<std::int64_t, std::string> cases[] = {
      {-30, "just now"},  {0, "just now"},           {59, "just now"},       {60, "1m ago"},
      {5 * 60, "5m ago"}, {3599, "59m ago"},         {3600, "1h ago"},       {86399, "23h ago"},
      {86400, "1d ago"},  {7 * 86400 - 1, "6d ago"}, {7 * 86400, "7/3/2025"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(formatActivityTime(created, created.addSeconds(seconds)), text) << seconds;
}

TEST(MultiFarmOverview, TheAnswersDefaultsAndTextForms) {
  // The entries differ on purpose: one has an id only, one is full but has its id as text, and one
  // is the number 4 instead of an object.
  auto view = farms::FarmOverviewView::fromAnswer({{"farm_count", 5},
                                                   {"aggregate", {{"eggs_last_7d", 1200}, {"avg_health_score", 87.5}}},
                                                   {"farms",
                                                    {{{"farm_id", 7}},
                                                     {{"farm_id", "8"},
                                                      {"farm_name", "Hill"},
                                                      {"location", "Zomba"},
                                                      {"eggs_last_7d", 30},
                                                      {"pending_tasks", 2},
                                                      {"health_score", "good"}},
                                                     4}}});
  EXPECT_EQ(view.heading, "5 farms");
  EXPECT_EQ(view.eggs, "1200");
  EXPECT_EQ(view.pendingTasks, "0");
  EXPECT_EQ(view.avgHealth, "87.5");
  // Every entry gives a tile, even the number, and the assertion guards the element reads that
  // follow.
  ASSERT_EQ(view.tiles.size(), 3u);
  EXPECT_EQ(view.tiles[0], (farms::FarmOverviewTileView{
                               "Farm", "No location \u00b7 0 eggs (7d) \u00b7 0 tasks \u00b7 health \u2014", 7}));
  // A health score given as text is shown as it came.
  EXPECT_EQ(view.tiles[1].subtitle, "Zomba \u00b7 30 eggs (7d) \u00b7 2 tasks \u00b7 health good");
  EXPECT_EQ(view.tiles[1].farmId, std::nullopt);  // a text id is not tappable
  EXPECT_EQ(view.tiles[2].farmId, std::nullopt);
  // Only the two objects are kept in `farms`, so this list can be shorter than `tiles`.
  EXPECT_EQ(view.farms.size(), 2u);

  auto empty = farms::FarmOverviewView::fromAnswer(Json::object());
  EXPECT_EQ(empty.heading, "0 farms");
  // Counts default to "0", but an unknown average is a dash, since 0 would read as a measured
  // value.
  EXPECT_EQ(std::vector<std::string>({empty.eggs, empty.pendingTasks, empty.missedLogs, empty.avgHealth}),
            (std::vector<std::string>{"0", "0", "0", "\u2014"}));
  EXPECT_TRUE(empty.tiles.empty());
  // Fields of the wrong kind inside the object are treated as missing here, where an activity
  // entry would throw.
  EXPECT_EQ(farms::FarmOverviewView::fromAnswer({{"aggregate", 3}, {"farms", "x"}}).heading, "0 farms");
}

TEST(UserSummary, CountersAreTruncatedNumbersAndOtherKindsFail) {
  // The fields stand for a fraction, a null and a plain integer; the others are left out.
  auto summary =
      engagement::UserSummary::fromJson({{"orders_count", 4.9}, {"max_streak", nullptr}, {"farms_count", 2}});
  // 4.9 is cut to 4, not rounded to 5.
  EXPECT_EQ(summary.ordersCount, 4);
  // Null counts as 0, which also keeps the streak off the dashboard.
  EXPECT_EQ(summary.maxStreak, 0);
  EXPECT_EQ(summary.farmsCount, 2);
  // A number sent as text is refused here, although activity targets accept an id in that form.
  EXPECT_THROW(engagement::UserSummary::fromJson({{"orders_count", "4"}}), platform::JsonFieldError);
  EXPECT_THROW(engagement::UserSummary::fromJson(Json::array()), platform::JsonFieldError);
}

}  // namespace
}  // namespace hub::home
