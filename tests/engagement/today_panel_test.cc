// The today panel on the signed-in dashboard against the engagement back end:
// which card each role gets, its chips, rows and links, loading and failure,
// the dashboard's pull and a change of account.

#include <gtest/gtest.h>

#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "engagement_fixture.h"
#include "engine/async/main_loop.h"
#include "features/engagement/presentation/widgets/today_cards.h"
#include "features/engagement/presentation/widgets/today_chip.h"
#include "features/home/presentation/pages/dashboard_page.h"
#include "features/onboarding/data/onboarding_registry.h"

namespace hub::engagement {
namespace {

using namespace engine;
using nlohmann::json;
using testing::EngagementBackend;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Paths without the /api/v1 prefix, as requestsTo takes them. Handlers put on the server directly
// need the prefix added in front.
constexpr const char* kFarmerToday = "/engagement/today/farmer";
constexpr const char* kCustomerToday = "/engagement/today/customer";

// The values run with the index so that each row can be told apart: farm 0 has id 11, the name
// "Farm 1", a streak of 4 and 1 missed log, and farm 4 has id 15, "Farm 5", a streak of 0 and 5
// missed logs. Above five farms the streak would go below zero.
json farms(int count) {
  json list = json::array();
  for (int i = 0; i < count; ++i)
    list.push_back({{"farm_id", 11 + i},
                    {"farm_name", "Farm " + std::to_string(i + 1)},
                    {"current_streak", 4 - i},
                    {"missed_logs", i + 1}});
  return list;
}

// The chips on screen: label → highlighted.
std::map<std::string, bool> chips(testsupport::AppHarness& app) {
  // Comparing the whole map catches a chip too many as well as one missing. The order on screen is
  // not checked, since a map sorts by label, and two chips with the same label would count as one.
  std::map<std::string, bool> shown;
  for (auto* element : app.tester.findAll(byType<TodayChip>())) {
    const auto* chip = dynamic_cast<const TodayChip*>(element->node().get());
    shown[chip->label] = chip->highlighted;
  }
  return shown;
}

TEST(TodayPanel, OnlyFarmersAndCustomersGetACardAndTheirRequest) {
  for (const char* role : {"farm_employee", "admin"}) {
    testsupport::AppHarness app(role);
    EngagementBackend backend(app);
    app.show(make<home::DashboardPage>());
    app.settle();
    // The two counts are added so that one check covers both paths: a role without a card must ask
    // for neither record.
    EXPECT_EQ(app.requestsTo("GET", kFarmerToday) + app.requestsTo("GET", kCustomerToday), 0u) << role;
    EXPECT_FALSE(app.tester.exists(byType<TodaySkeleton>())) << role;
  }
  // An account whose role is empty gets the customer's card, and the farmer's record is not asked
  // for.
  testsupport::AppHarness app({.storedSession = true});
  EngagementBackend backend(app);
  UserModel roleless;
  roleless.id = 9;
  roleless.fullName = "No Role";
  roleless.role = "";
  app.signIn(roleless);
  app.show(make<home::DashboardPage>());
  app.waitForText("Your market today");
  EXPECT_EQ(app.requestsTo("GET", kFarmerToday), 0u);
}

TEST(TodayPanel, FarmerCardsChipsLinksAndRows) {
  struct Case {
    const char* name;
    json record;
    std::map<std::string, bool> chips;
    std::vector<const char*> shown, hidden;
    int farmRows;
  };
  // A count above 0 makes a chip and a count of 0 makes none, apart from the streak, which is
  // there even at 0. Values of the wrong kind are passed over: the text "3" gives no chip and no
  // seller hub link, and "none" in place of the farms reads as no farms. The number 2.7 is cut to
  // 2. Of five farms the first three get a row.
  const Case cases[] = {
      {"empty",
       json::object(),
       {{"0 day streak", false}},
       {"Add your first farm"},
       {"Open seller hub", "Morning briefing"},
       0},
      {"unsettled",
       {{"unsettled_orders", 2}, {"pending_orders", 0}, {"max_streak", 3}},
       {{"3 day streak", false}, {"2 not recorded paid", true}},
       {"Open seller hub"},
       {"Morning briefing"},
       0},
      {"a count as text",
       {{"pending_orders", "3"}, {"total_missed_logs", 1}, {"low_stock_products", 2.7}, {"farms", "none"}},
       {{"0 day streak", false}, {"1 missed logs", true}, {"2 low stock", true}},
       {"Today on your farm", "Add your first farm"},
       {"Open seller hub"},
       0},
      {"five farms",
       {{"farms", farms(5)}, {"total_pending_tasks", 2}, {"bookings_today", 1}},
       {{"0 day streak", false}, {"2 tasks", false}, {"1 bookings", false}},
       {"Morning briefing", "Streak 4 · 1 missed", "Farm 3"},
       {"Farm 4", "Add your first farm"},
       3},
  };
  // Each record gets an app of its own, so nothing loaded for one case can be shown in the next.
  for (const auto& c : cases) {
    testsupport::AppHarness app("farmer");
    EngagementBackend backend(app);
    backend.farmerToday = c.record;
    app.show(make<home::DashboardPage>());
    app.waitForText("Today on your farm");
    EXPECT_EQ(chips(app), c.chips) << c.name;
    for (const char* text : c.shown) EXPECT_TRUE(app.tester.exists(byText(text))) << c.name << ": " << text;
    for (const char* text : c.hidden) EXPECT_FALSE(app.tester.exists(byText(text))) << c.name << ": " << text;
    // Counted within the card alone, so that a "Log today" elsewhere on the dashboard cannot
    // change the number of rows.
    EXPECT_EQ(app.tester.count(descendant(byType<FarmerTodayCard>(), byText("Log today"))), c.farmRows) << c.name;
  }
}

TEST(TodayPanel, FarmerLinksPushOverTheDashboardWithIntegerIdsOnly) {
  const std::pair<const char*, std::string> links[] = {{"Morning briefing", "/farms/11/briefing"},
                                                       {"Log today", "/farms/11/daily-logs/new"},
                                                       {"Open seller hub", "/marketplace/seller"}};
  for (const auto& [label, location] : links) {
    testsupport::AppHarness app("farmer");
    EngagementBackend backend(app);
    // One record that brings up all three links: a pending order for the seller hub, and a farm
    // with a whole-number id for the briefing and the log.
    backend.farmerToday = {{"pending_orders", 1}, {"farms", {{{"farm_id", 11}, {"farm_name", "Hill"}}}}};
    app.go("/home");
    app.waitForText("Today on your farm");
    app.tester.tap(byText(label));
    app.settle();
    EXPECT_EQ(app.router().location(), location) << label;
    // Going back has to lead to the dashboard, which shows that the link was pushed on top of it
    // and did not replace it.
    app.router().pop();
    app.settle();
    EXPECT_EQ(app.router().location(), "/home") << label;
  }
  {
    testsupport::AppHarness app("farmer");
    EngagementBackend backend(app);
    app.go("/home");
    app.waitForText("Add your first farm");
    app.tester.tap(byText("Add your first farm"));
    app.settle();
    EXPECT_EQ(app.router().location(), "/farms");
  }
  // A farm id that is not a whole number goes into no location.
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  // The first farm's id is text and the second's is a whole number. The first keeps its row but
  // gets no log link. The briefing link is missing too, although 12 would be usable: it does not
  // move on to the next farm. That leaves one "Log today", for the farm without a name.
  backend.farmerToday = {{"farms", {{{"farm_id", "11"}, {"farm_name", "Text id"}}, {{"farm_id", 12}}}}};
  app.show(make<home::DashboardPage>());
  app.waitForText("Text id");
  EXPECT_FALSE(app.tester.exists(byText("Morning briefing")));
  EXPECT_EQ(app.tester.count(descendant(byType<FarmerTodayCard>(), byText("Log today"))), 1);
}

TEST(TodayPanel, CustomerCardPulseAndLinks) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  json pulse = json::array();
  // The price is held as json and not as a double, so that the whole number 3500 and the decimal
  // 4500.0 keep their kinds. The card shows them as they came: "3500" and "4500.0".
  for (const auto& [name, price] : std::vector<std::pair<std::string, json>>{
           {"Eggs", 3500}, {"Broilers", 4500.0}, {"Layers", 9000}, {"Manure", 200}})
    pulse.push_back({{"category_name", name}, {"price_per_unit", price}, {"currency", "MWK"}, {"unit", "tray"}});
  // A favourites count of 0 still gives a chip, while the price alerts, absent here, give none.
  // The empty list of suggestions must not bring up the reorder link.
  backend.customerToday = {
      {"favorites_count", 0}, {"cart_items_count", 2}, {"market_pulse", pulse}, {"reorder_suggestions", json::array()}};
  app.go("/home");
  app.waitForText("Your market today");
  EXPECT_EQ(chips(app), (std::map<std::string, bool>{{"0 favorites", false}, {"2 in cart", false}}));
  for (const char* line : {"Market pulse", "Eggs: 3500 MWK/tray", "Broilers: 4500.0 MWK/tray", "Layers: 9000 MWK/tray"})
    EXPECT_TRUE(app.tester.exists(byText(line))) << line;
  // The pulse stops after three lines, so the fourth entry is left out.
  EXPECT_FALSE(app.tester.exists(byTextContaining("Manure")));
  EXPECT_FALSE(app.tester.exists(byText("Quick reorder from history")));
  app.tester.tap(byText("Favorites"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/engagement/favorites");
  app.router().pop();
  app.settle();
  app.tester.tap(byText("Browse"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/marketplace");

  testsupport::AppHarness again("customer");
  EngagementBackend other(again);
  // A single suggestion is enough for the link, even in a record without counts or market prices.
  // It leads to the list of orders and not to order 3 itself.
  other.customerToday = {{"reorder_suggestions", {{{"order_id", 3}}}}};
  again.go("/home");
  again.waitForText("Quick reorder from history");
  again.tester.tap(byText("Quick reorder from history"));
  again.settle();
  EXPECT_EQ(again.router().location(), "/orders");
}

TEST(TodayPanel, SkeletonWhileLoadingAFailureHidesThePanel) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  bool answer = false;
  // The failure is held back until the flag is set, which gives the test time to see the skeleton
  // before the 500 arrives.
  app.server.on("GET", std::string("/api/v1") + kFarmerToday, [&](const RecordedRequest&) {
    return Reply::json({{"detail", "down"}}, 500).until([&] { return answer; });
  });
  app.show(make<home::DashboardPage>());
  // The skeleton must be seen before the answer is let go. Without this step, the check that it
  // has gone would also pass if it had never been there.
  app.tester.pumpUntil([&] { return app.tester.exists(byType<TodaySkeleton>()); });
  answer = true;
  app.waitForRequests("GET", kFarmerToday);
  app.tester.pumpUntil([&] { return !app.tester.exists(byType<TodaySkeleton>()); });
  app.settle();
  // The panel goes away altogether on failure, heading and card alike.
  EXPECT_FALSE(app.tester.exists(byText("Today on your farm")));
  EXPECT_FALSE(app.tester.exists(byType<FarmerTodayCard>()));
}

TEST(TodayPanel, ThePullAsksTheSummaryAndTheTodayRecordOnce) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.farmerToday = {{"max_streak", 1}};
  app.show(make<home::DashboardPage>());
  app.waitForText("1 day streak");
  // Drops the requests of the first load, so the counts below are those of the pull alone.
  app.server.clearRequests();
  // A different streak makes the wait below mean something: "2 day streak" can come only from the
  // record fetched by the pull.
  backend.farmerToday = {{"max_streak", 2}};
  app.tester.pullToRefresh(byKind(PrimitiveKind::Scroll).first());
  app.waitForText("2 day streak");
  // Settling before counting gives a second, unwanted request the time to show up.
  app.settle();
  EXPECT_EQ(app.requestsTo("GET", "/users/me/summary"), 1u);
  EXPECT_EQ(app.requestsTo("GET", kFarmerToday), 1u);
  EXPECT_EQ(app.requestsTo("GET", kCustomerToday), 0u);
}

TEST(TodayPanel, AnotherFarmerNeverSeesTheFirstFarmersChips) {
  onboarding::OnboardingRegistry::setComplete(true);  // a sign-in leads home
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.farmerToday = {{"max_streak", 7}, {"total_missed_logs", 3}};
  app.go("/home");
  app.waitForText("7 day streak");
  // The logout is started without waiting for its result, so the settle that follows is what lets
  // it run to its end before the next account signs in.
  engine::detach(app.container().notifier(authProvider).logout());
  app.settle();
  bool answer = false;
  backend.farmerToday = {{"max_streak", 2}};
  // The second farmer's answer is held, because the time before it arrives is when chips left from
  // the first account would show.
  app.server.on("GET", std::string("/api/v1") + kFarmerToday,
                [&](const RecordedRequest&) { return Reply::json(backend.farmerToday).until([&] { return answer; }); });
  UserModel second;
  second.id = 2;
  second.fullName = "Second Farmer";
  second.role = "farmer";
  // The second account's tokens are stored before it signs in, so that its session does not start
  // with what the logout left behind.
  engine::runUntilComplete(TokenStorage::saveTokens("second-access", 3600, "second-refresh", 30, true));
  app.signIn(second);
  app.go("/home");
  app.tester.pumpUntil([&] { return app.tester.exists(byType<TodaySkeleton>()); });
  // Checked while the skeleton is up, before any new record could have replaced the old chips.
  EXPECT_FALSE(app.tester.exists(byText("7 day streak")));
  EXPECT_FALSE(app.tester.exists(byText("3 missed logs")));
  answer = true;
  app.waitForText("2 day streak");
  // The new record says nothing of missed logs, so a single chip must remain. A "3 missed logs"
  // kept from the first farmer would make the map differ.
  EXPECT_EQ(chips(app), (std::map<std::string, bool>{{"2 day streak", false}}));
}

}  // namespace
}  // namespace hub::engagement
