/*
 * Checks the engagement service's requests and how its records read JSON. The service tests build
 * an AppHarness, take the service from its container and run the returned tasks with
 * runUntilComplete, so a failure inside a task reaches EXPECT_THROW. Answers come either from an
 * EngagementBackend seeded beforehand or straight from app.server where a malformed one is wanted.
 * The record tests need no harness: they pass JSON literals to fromJson and compare the fields.
 * Tolerance differs by record, so a wrong kind may read as a default in one and throw in another.
 */
#include <gtest/gtest.h>

#include "engagement_fixture.h"
#include "engine/async/main_loop.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/data/morning_briefing.h"
#include "features/engagement/data/quick_log_template.h"
#include "features/engagement/data/today_records.h"
#include "features/engagement/presentation/providers/achievements_provider.h"
#include "platform/json/json_field_error.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::engagement {
namespace {

// The second entry is the number 7. The list is refused as a whole instead of keeping the readable
// first entry, unlike the farms of FarmerToday below, where such an entry is skipped.
TEST(Achievements, AListWithAnEntryThatIsNotARecordFailsWhole) {
  testsupport::AppHarness app("farmer");
  const auto service = app.container().read(engagementServiceProvider);
  app.server.onJson("GET", "/api/v1/engagement/achievements", nlohmann::json::array({{{"name", "A"}}, 7}));
  EXPECT_THROW(engine::runUntilComplete(service->getAchievements()), std::runtime_error);
  // An object that wraps the list under "items" is refused as well, even with an empty list
  // inside: only a bare array is read.
  app.server.onJson("GET", "/api/v1/engagement/achievements", {{"items", nlohmann::json::array()}});
  EXPECT_THROW(engine::runUntilComplete(service->getAchievements()), std::runtime_error);
}

TEST(Achievements, ProgressIsShownOnlyForBadgesNotEarnedWithATarget) {
  // The fraction is progress over target, capped at 1: 7.9 / 10 gives 0.79, and 12 / 10 = 1.2
  // becomes 1.0. An earned badge, a target of 0 (nothing to divide by) and a missing target give
  // no value at all, which is not the same as 0.
  const std::pair<nlohmann::json, std::optional<double>> cases[] = {
      {{{"progress", 7.9}, {"target_value", 10}}, 0.79},
      {{{"progress", 12}, {"target_value", 10}}, 1.0},
      {{{"progress", 3}, {"target_value", 10}, {"earned", true}}, std::nullopt},
      {{{"progress", 3}, {"target_value", 0}}, std::nullopt},
      {{{"progress", 3}}, std::nullopt},
  };
  for (const auto& [json, fraction] : cases)
    EXPECT_EQ(Achievement::fromJson(json).progressFraction(), fraction) << json;
  // A round trip: toJson has to write the name under the key that fromJson reads.
  EXPECT_EQ(Achievement::fromJson(Achievement::fromJson({{"name", "A"}, {"earned", true}}).toJson()).name, "A");
}

using nlohmann::json;
using nlohmann::ordered_json;
using testing::EngagementBackend;

// Each operation added to the landed ones: one request, its body as sent
// (keys in order; "" for none) and its query.
struct Sent {
  // Only labels the failure messages, so a broken row can be told from the others.
  const char* name;
  // The result type is fixed to void so that operations returning different records fit in one
  // table; those that return a value are wrapped in ignore().
  std::function<engine::Task<void>(EngagementService&)> call;
  const char* method;
  const char* path;
  std::string body;
  // The default lets rows without a query leave it out, and the comparison then demands that none
  // was sent.
  std::string query = "";
};

// Takes the task by value, so it lives in this coroutine's frame until the await has finished. The
// result is dropped, but an exception still passes through co_await to the caller.
template <typename T>
engine::Task<void> ignore(engine::Task<T> task) {
  co_await task;
}

TEST(EngagementService, EachOperationSendsOneRequestWithItsBodyInOrder) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  // The seeds carry the ids that the rows below use: 4 for the quick log and the briefing, 3 for
  // the challenge and the group buy, 8 for the favourite, 12 for the storefront and 5 for the
  // standing order. Change an id in both places.
  backend.quickLogs[4] = {{"log_date", "2026-12-17"}};
  backend.briefings[4] = {{"farm_name", "Hill"}};
  backend.challenges = json::array({{{"id", 3}}});
  backend.groupBuys = json::array({{{"id", 3}, {"current_quantity", 1}}});
  backend.favorites = json::array({{{"id", 8}}});
  backend.storefronts[12] = {{"farmer_name", "Ada"}};
  backend.standingOrders = json::array({{{"id", 5}}});
  // ordered_json keeps the keys as inserted. Plain json sorts them and would put push_enabled
  // before sms_enabled, which the exact body comparison would reject.
  const ordered_json prefs = {{"sms_enabled", true}, {"push_enabled", false}};
  // Bodies are compared as text, so number formatting counts too: joinGroupBuy(3, 2) is given an
  // integer but must send 2.0.
  const Sent cases[] = {
      {"quick log", [](auto& s) { return ignore(s.getQuickLogTemplate(4)); }, "GET", "/engagement/quick-log/4", ""},
      {"briefing", [](auto& s) { return ignore(s.getBriefing(4)); }, "GET", "/engagement/briefing/4", ""},
      {"reminders", [](auto& s) { return ignore(s.getLogReminderPrefs()); }, "GET", "/engagement/log-reminders", ""},
      {"reminders put",
       [](auto& s) {
         // Sorted keys would put evening_hour first, so this row also shows that the order given
         // by the caller survives.
         return s.updateLogReminderPrefs({{"morning_hour", 7}, {"evening_hour", 19}});
       },
       "PUT", "/engagement/log-reminders", R"({"morning_hour":7,"evening_hour":19})"},
      {"sms", [](auto& s) { return s.smsLogOptIn("+265991234567", true); }, "POST", "/engagement/sms-log-opt-in",
       R"({"phone_number":"+265991234567","enabled":true})"},
      {"preferences put whole", [prefs](auto& s) { return s.updateNotificationPrefs(prefs); }, "PUT",
       "/engagement/notification-preferences", R"({"sms_enabled":true,"push_enabled":false})"},
      {"spin", [](auto& s) { return ignore(s.dailySpin()); }, "POST", "/engagement/daily-spin", ""},
      {"challenges", [](auto& s) { return ignore(s.getChallenges()); }, "GET", "/engagement/challenges", ""},
      {"join challenge", [](auto& s) { return s.joinChallenge(3); }, "POST", "/engagement/challenges/3/join", ""},
      {"group buys", [](auto& s) { return ignore(s.getGroupBuys()); }, "GET", "/engagement/group-buys", ""},
      {"join group buy", [](auto& s) { return s.joinGroupBuy(3, 2); }, "POST", "/engagement/group-buys/3/join",
       R"({"quantity":2.0})"},
      {"new group buy",
       [](auto& s) {
         // Another order that sorting would change: farmer_id would come before title.
         return s.createGroupBuy({{"title", "Feed"}, {"farmer_id", 1}});
       },
       "POST", "/engagement/group-buys", R"({"title":"Feed","farmer_id":1})"},
      {"posts", [](auto& s) { return ignore(s.getPostsFeed()); }, "GET", "/engagement/posts", ""},
      {"new post",
       [](auto& s) {
         return s.createPost({{"content", "Hi"}});
       },
       "POST", "/engagement/posts", R"({"content":"Hi"})"},
      {"favourites", [](auto& s) { return ignore(s.getFavorites()); }, "GET", "/engagement/favorites", ""},
      {"remove favourite", [](auto& s) { return s.removeFavorite(8); }, "DELETE", "/engagement/favorites/8", ""},
      {"savings", [](auto& s) { return ignore(s.getSavingsSummary()); }, "GET", "/engagement/savings", ""},
      {"planner", [](auto& s) { return ignore(s.getDeliveryPlanner()); }, "GET", "/engagement/delivery-planner", ""},
      {"storefront", [](auto& s) { return ignore(s.getStorefront(12)); }, "GET", "/engagement/storefront/12", ""},
      {"standing orders as farmer", [](auto& s) { return ignore(s.getStandingOrders(true)); }, "GET",
       "/engagement/standing-orders", "", "as_farmer=true"},
      {"standing orders as buyer", [](auto& s) { return ignore(s.getStandingOrders(false)); }, "GET",
       "/engagement/standing-orders", "", "as_farmer=false"},
      {"new standing order",
       [](auto& s) {
         return s.createStandingOrder({{"product_id", 9}, {"quantity", 2}});
       },
       "POST", "/engagement/standing-orders", R"({"product_id":9,"quantity":2})"},
      {"pause", [](auto& s) { return s.pauseStandingOrder(5); }, "POST", "/engagement/standing-orders/5/pause", ""},
      {"cancel", [](auto& s) { return s.cancelStandingOrder(5); }, "POST", "/engagement/standing-orders/5/cancel", ""},
  };
  const auto service = app.container().read(engagementServiceProvider);
  for (const auto& c : cases) {
    // Without this the requests of earlier rows would still be counted, and the size check below
    // would fail from the second row on.
    app.server.clearRequests();
    engine::runUntilComplete(c.call(*service));
    const auto& sent = app.server.requests();
    // Fatal on purpose: the lines below index sent[0], which must exist.
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0].method, c.method) << c.name;
    // The server records the full path, while the table leaves out the /api/v1 prefix.
    EXPECT_EQ(sent[0].path, std::string("/api/v1") + c.path) << c.name;
    EXPECT_EQ(sent[0].body, c.body) << c.name;
    EXPECT_EQ(sent[0].query, c.query) << c.name;
  }
  // Looks at what the back end holds after the "preferences put whole" row: both switches arrived
  // with their values, the false one included.
  EXPECT_EQ(backend.notificationPrefs, json::parse(R"({"sms_enabled":true,"push_enabled":false})"));
}

// Covers four mismatches: an object for a list, a list with a bad entry, a list for an object and
// a text for an object. All have to surface as std::runtime_error and not as an empty result.
TEST(EngagementService, AnswersOfTheWrongKindFail) {
  testsupport::AppHarness app("farmer");
  const auto service = app.container().read(engagementServiceProvider);
  app.server.onJson("GET", "/api/v1/engagement/challenges", {{"items", json::array()}});
  EXPECT_THROW(engine::runUntilComplete(service->getChallenges()), std::runtime_error);
  // The first entry is valid; the text after it is enough to fail the whole list.
  app.server.onJson("GET", "/api/v1/engagement/standing-orders", json::array({{{"id", 1}}, "two"}));
  EXPECT_THROW(engine::runUntilComplete(service->getStandingOrders(true)), std::runtime_error);
  app.server.onJson("GET", "/api/v1/engagement/briefing/4", json::array());
  EXPECT_THROW(engine::runUntilComplete(service->getBriefing(4)), std::runtime_error);
  app.server.onJson("POST", "/api/v1/engagement/daily-spin", "spun");
  EXPECT_THROW(engine::runUntilComplete(service->dailySpin()), std::runtime_error);
}

TEST(TodayRecords, CountsOfAnotherKindReadZeroAndListsOfAnotherKindEmpty) {
  // 4.9 is cut to 4, not rounded to 5. The text "3" and the null read as 0. Of the three farms the
  // bare 7 is dropped, which leaves two.
  const auto farmer = FarmerToday::fromJson({{"max_streak", 4.9},
                                             {"pending_orders", "3"},
                                             {"unsettled_orders", 2},
                                             {"total_missed_logs", nullptr},
                                             {"farms",
                                              {{{"farm_id", 11}, {"farm_name", "Hill"}, {"current_streak", 4}},
                                               {{"farm_id", "12"}, {"missed_logs", 1.5}},
                                               7}}});
  EXPECT_EQ(farmer.maxStreak, 4);
  EXPECT_EQ(farmer.pendingOrders, 0);
  EXPECT_EQ(farmer.unsettledOrders, 2);
  EXPECT_EQ(farmer.totalMissedLogs, 0);
  ASSERT_EQ(farmer.farms.size(), 2u);
  EXPECT_EQ(farmer.farms[0].farmId, 11);
  // A figure that was not sent is printed as "null", and one that was sent keeps its form, as with
  // 1.5 below; neither goes through the whole-number reading of the counts above.
  EXPECT_EQ(farmer.farms[0].subtitle(), "Streak 4 · null missed");
  EXPECT_EQ(farmer.farms[1].farmId, std::nullopt);  // a text is no farm id
  EXPECT_EQ(farmer.farms[1].name, "Farm");
  EXPECT_EQ(farmer.farms[1].subtitle(), "Streak null · 1.5 missed");
  // Holds one element per kept farm, in the same order; a farm without a usable id keeps its place
  // as nullopt.
  EXPECT_EQ(*farmer.insightFarmIds, (std::vector<std::optional<std::int64_t>>{11, std::nullopt}));
  // The braces here build an object, not a list with one farm, because their only element is a key
  // and value pair. Farms of that kind read as empty.
  EXPECT_TRUE(FarmerToday::fromJson({{"farms", {{"farm_id", 1}}}}).farms.empty());

  const auto customer = CustomerToday::fromJson(
      {{"favorites_count", 2},
       {"market_pulse",
        {{{"category_name", "Eggs"}, {"price_per_unit", 4500.0}, {"currency", "MWK"}, {"unit", "tray"}}}},
       {"reorder_suggestions", "many"}});
  // The price is a double and keeps its decimal, hence 4500.0 and not 4500.
  EXPECT_EQ(customer.marketPulse, std::vector<std::string>{"Eggs: 4500.0 MWK/tray"});
  // A text where the suggestions list belongs counts as having none.
  EXPECT_FALSE(customer.hasReorderSuggestions);
  // Tolerance stops at the top level: the answer itself must be an object.
  EXPECT_THROW(CustomerToday::fromJson(json::array()), platform::JsonFieldError);
}

TEST(QuickLogTemplate, EntriesAndTheTypedEggCounts) {
  EXPECT_TRUE(QuickLogTemplate::fromJson({{"log_date", "2026-12-17"}, {"entries", nullptr}}).entries.empty());
  const auto quickLog =
      QuickLogTemplate::fromJson({{"entries", {{{"group_id", 2}, {"eggs_collected", 14}}, json::object()}}});
  // The empty object counts as an entry, and its missing figures fall back as checked below.
  ASSERT_EQ(quickLog.entries.size(), 2u);
  EXPECT_EQ(quickLog.entries[0].eggsText(), "14");
  EXPECT_EQ(quickLog.entries[1].eggsText(), "0");
  // A missing feed quantity stays null, while missing eggs read as "0".
  EXPECT_TRUE(quickLog.entries[1].feedQuantity.is_null());
  // Null entries give an empty list, but an entry that is not a record throws.
  EXPECT_THROW(QuickLogTemplate::fromJson({{"entries", {3}}}), platform::JsonFieldError);
  // Blank input means 0 and surrounding spaces are ignored. A sign, a decimal point or a trailing
  // letter gives nullopt, so a mistyped count can be told from a zero.
  const std::pair<const char*, std::optional<std::int64_t>> typed[] = {
      {"12", 12}, {"", 0}, {" 7 ", 7}, {"12a", std::nullopt}, {"-3", std::nullopt}, {"1.5", std::nullopt}};
  for (const auto& [text, count] : typed) EXPECT_EQ(typedEggCount(text), count) << text;
}

TEST(MorningBriefing, FiguresAsReceived) {
  // Figures are kept as text in the form received, so 120.5 is not rounded and a missing figure
  // becomes "null". The flag is stricter: the text "true" does not count as true. Tips that are
  // not text are written out, so 3 becomes "3".
  const auto b = MorningBriefing::fromJson(
      {{"current_streak", 5}, {"eggs_yesterday", 120.5}, {"logged_today", "true"}, {"tips", {"Water", 3}}});
  EXPECT_EQ(b.currentStreak, "5");
  EXPECT_EQ(b.eggsYesterday, "120.5");
  EXPECT_FALSE(b.loggedToday);
  EXPECT_EQ(b.pendingTasks, "null");
  EXPECT_EQ(b.tips, (std::vector<std::string>{"Water", "3"}));
  EXPECT_FALSE(b.farmName);
}

}  // namespace
}  // namespace hub::engagement
