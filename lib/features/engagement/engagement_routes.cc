/*
 * Lists the routes of the engagement pages, pairing each path with a builder that makes its page.
 * Pages without parameters take theirs from plainRow, and pages of one farm from farmRow, which
 * reads the id out of the path. Building the rows makes no page: a page is made when its builder
 * is called with the route's state.
 */
#include "features/engagement/engagement_routes.h"

#include "features/engagement/presentation/pages/achievements_page.h"
#include "features/engagement/presentation/pages/challenges_page.h"
#include "features/engagement/presentation/pages/daily_spin_page.h"
#include "features/engagement/presentation/pages/delivery_planner_page.h"
#include "features/engagement/presentation/pages/farmer_posts_page.h"
#include "features/engagement/presentation/pages/farmer_storefront_page.h"
#include "features/engagement/presentation/pages/favorites_page.h"
#include "features/engagement/presentation/pages/group_buys_page.h"
#include "features/engagement/presentation/pages/log_reminder_settings_page.h"
#include "features/engagement/presentation/pages/morning_briefing_page.h"
#include "features/engagement/presentation/pages/notification_preferences_page.h"
#include "features/engagement/presentation/pages/quick_log_page.h"
#include "features/engagement/presentation/pages/savings_page.h"
#include "features/engagement/presentation/pages/standing_orders_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::engagement {
namespace {

using platform::RouteState;

// A row of a page without parameters.
template <typename Page>
platform::RouteNode plainRow(std::string path) {
  // The builder captures nothing and ignores the route state, so Page must be constructible
  // without arguments.
  return platform::route(std::move(path),
                         [](engine::BuildContext&, const RouteState&) { return engine::make<Page>(); });
}

// A row of one farm's page; an ":id" that is not a whole number leaves the
// router's error placeholder.
template <typename Page>
platform::RouteNode farmRow(std::string path) {
  // The id is read each time the builder runs, not when the row is made, so one row serves every
  // farm: "/farms/12/briefing" makes the page with 12.
  return platform::route(std::move(path), [](engine::BuildContext&, const RouteState& s) {
    return engine::make<Page>(platform::requirePathId(s, "id"));
  });
}

}  // namespace

// Makes a new list at each call and returns the rows in the order they are pushed.
routing::RouteRows engagementRoutes() {
  routing::RouteRows rows;
  // Written out in full, but the builder does the same as plainRow<AchievementsPage> would.
  rows.push_back(platform::route("/engagement/achievements", [](engine::BuildContext&, const RouteState&) {
    return engine::make<AchievementsPage>();
  }));
  rows.push_back(plainRow<DailySpinPage>("/engagement/daily-spin"));
  rows.push_back(plainRow<ChallengesPage>("/engagement/challenges"));
  rows.push_back(plainRow<GroupBuysPage>("/engagement/group-buys"));
  rows.push_back(plainRow<SavingsPage>("/engagement/savings"));
  rows.push_back(plainRow<DeliveryPlannerPage>("/engagement/delivery-planner"));
  rows.push_back(plainRow<FarmerPostsPage>("/engagement/posts"));
  rows.push_back(plainRow<FavoritesPage>("/engagement/favorites"));
  rows.push_back(plainRow<StandingOrdersPage>("/engagement/standing-orders"));
  // A farmer id that is not a whole number leaves the router's error placeholder.
  rows.push_back(platform::route("/storefront/:farmerId", [](engine::BuildContext&, const RouteState& s) {
    // The name passed here must match the ":farmerId" in the path above; renaming one means
    // renaming the other. farmRow does not fit, since it asks for "id".
    return engine::make<FarmerStorefrontPage>(platform::requirePathId(s, "farmerId"));
  }));
  rows.push_back(plainRow<LogReminderSettingsPage>("/engagement/log-reminders"));
  rows.push_back(plainRow<NotificationPreferencesPage>("/engagement/notification-preferences"));
  // This path and the next are also built by briefingLocation() and quickLogLocation(), so a
  // change here must be made there too, or those locations stop matching a row.
  rows.push_back(farmRow<MorningBriefingPage>("/farms/:id/briefing"));
  rows.push_back(farmRow<QuickLogPage>("/farms/:id/quick-log"));
  return rows;
}

}  // namespace hub::engagement
