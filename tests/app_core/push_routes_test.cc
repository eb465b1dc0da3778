/*
 * Checks how the data of a push message becomes an in-app route, and how client JSON becomes a
 * message. The table feeds one data map per case to resolveRouteFromMessage and compares the whole
 * optional, so having no route is as much a result as a path. The other tests call the helpers
 * directly with literal input and share no state.
 */
#include <gtest/gtest.h>

#include "core/push/push_message.h"
#include "core/push/push_messaging.h"
#include "core/push/push_routes.h"
#include "engine/async/main_loop.h"

namespace hub {
namespace {

// `name` becomes the suffix of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores. A `route` of std::nullopt means the message leads nowhere.
struct RouteCase {
  const char* name;
  PushData data;
  std::optional<std::string> route;
};

class PushRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PushRoute, Resolves) { EXPECT_EQ(resolveRouteFromMessage(GetParam().data), GetParam().route); }

// Pins precedence as well as mapping: an action beats a type, while an action of blanks counts as
// none, so farm_alert then decides and gives /farms.
INSTANTIATE_TEST_SUITE_P(
    Messages, PushRoute,
    ::testing::Values(
        RouteCase{"relative_action_gets_slash", {{"action_url", " farms/12 "}}, "/farms/12"},
        RouteCase{"action_wins_over_type", {{"action_url", "/chat/3"}, {"notification_type", "farm_alert"}}, "/chat/3"},
        RouteCase{
            "blank_action_falls_back_to_type", {{"action_url", "  "}, {"notification_type", "farm_alert"}}, "/farms"},
        RouteCase{"order_type", {{"notification_type", "order_shipped"}}, "/marketplace/orders"},
        RouteCase{"admin_flag", {{"notification_type", "admin_flag_submitted"}}, "/knowledge"},
        RouteCase{"verification", {{"notification_type", "verification_rejected"}}, "/profile/verification"},
        RouteCase{
            "collaboration", {{"notification_type", "collaboration_member_removal_requested"}}, "/collaborations"},
        RouteCase{"app_update", {{"notification_type", "app_update"}}, "/home"},
        RouteCase{"booking", {{"notification_type", "booking_reminder"}}, "/booking"},
        RouteCase{"unlisted_type", {{"notification_type", "promo_blast"}}, std::nullopt},
        RouteCase{"nothing", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PushRoutes, ActionUrlAndExternalTest) {
  EXPECT_EQ(extractActionUrl({{"action_url", "  https://a.example/x "}}), "https://a.example/x");
  EXPECT_EQ(extractActionUrl({{"action_url", " "}}), std::nullopt);
  EXPECT_EQ(extractActionUrl({}), std::nullopt);
  EXPECT_TRUE(isExternalUrl(" https://a.example"));
  EXPECT_TRUE(isExternalUrl("http://a.example"));
  EXPECT_FALSE(isExternalUrl("/farms"));
  EXPECT_FALSE(isExternalUrl("mailto:a@b.c"));
}

TEST(PushMessage, FromClientJson) {
  auto m = PushMessage::fromJson({{"data", {{"action_url", "/x"}}}, {"notification", {{"title", "Hi"}}}});
  EXPECT_EQ(m.data.at("action_url"), "/x");
  ASSERT_TRUE(m.notification);
  EXPECT_EQ(m.notification->title, "Hi");
  EXPECT_EQ(m.notification->body, std::nullopt);
  EXPECT_FALSE(PushMessage::fromJson({{"data", nlohmann::json::object()}}).notification);
}

// A set-up that raises must also leave ready() false, so callers can't take it for a working one.
TEST(PushMessaging, SetUpFailsWithoutAPushPlugin) {
  EXPECT_ANY_THROW(engine::runUntilComplete(PushMessaging::setUp()));
  EXPECT_FALSE(PushMessaging::ready());
}

}  // namespace
}  // namespace hub
