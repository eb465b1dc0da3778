#include "features/engagement/engagement_routes.h"

#include "features/engagement/presentation/pages/achievements_page.h"
#include "features/engagement/presentation/pages/log_reminder_settings_page.h"
#include "features/engagement/presentation/pages/morning_briefing_page.h"
#include "features/engagement/presentation/pages/notification_preferences_page.h"
#include "features/engagement/presentation/pages/quick_log_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::engagement {
namespace {

using platform::RouteState;

// A row of one farm's page; an ":id" that is not a whole number leaves the
// router's error placeholder.
template <typename Page>
platform::RouteNode farmRow(std::string path) {
  return platform::route(std::move(path), [](engine::BuildContext&, const RouteState& s) {
    return engine::make<Page>(platform::requirePathId(s, "id"));
  });
}

}  // namespace

routing::RouteRows engagementRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/engagement/achievements", [](engine::BuildContext&, const RouteState&) {
    return engine::make<AchievementsPage>();
  }));
  rows.push_back(platform::route("/engagement/log-reminders", [](engine::BuildContext&, const RouteState&) {
    return engine::make<LogReminderSettingsPage>();
  }));
  rows.push_back(platform::route("/engagement/notification-preferences", [](engine::BuildContext&, const RouteState&) {
    return engine::make<NotificationPreferencesPage>();
  }));
  rows.push_back(farmRow<MorningBriefingPage>("/farms/:id/briefing"));
  rows.push_back(farmRow<QuickLogPage>("/farms/:id/quick-log"));
  return rows;
}

}  // namespace hub::engagement
