// The daily farm log form against the fake back end and a real local store:
// saved online, or offline into the outbox and pushed once by the sync.

#include "engine/testing/tester.h"
#include "features/farmer/data/record_field_values.h"
#include "features/farmer/daily_log_routes.h"
#include "features/farmer/record_routes.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/daily_logs/daily_log_fixture.h"

namespace hub::farmer::testing {
namespace {

using namespace engine;

const std::string kLogs = "/api/v1/farmers/farms/5/daily-logs";
const std::string kGroups = "/api/v1/farmers/farms/5/recording-groups";

class DailyFarmLogFormTest : public DailyLogTest {
 protected:
  std::unique_ptr<Tester> tester;
  std::unique_ptr<platform::Router> router;

  void SetUp() override {
    DailyLogTest::SetUp();
    tester = std::make_unique<Tester>();
    platform::RouterConfig config;
    config.routes = dailyLogRoutes();
    for (auto& row : eggRecordRoutes()) config.routes.push_back(std::move(row));
    config.routes.push_back(
        platform::route("/", [](BuildContext&, const platform::RouteState&) { return Text("Start"); }));
    router = std::make_unique<platform::Router>(std::move(config));
    tester->mount(make<platform::ProviderScope>(Node(platform::RouterView(*router)), overrides()));
    tester->pumpUntil([&] { return tester->exists(byText("Start")); }, std::chrono::seconds(5));
  }
  void TearDown() override {
    tester.reset();
    router.reset();
    DailyLogTest::TearDown();
  }
  void open() {
    detach(router->pushAny("/farms/5/daily-logs/new"));
    tester->pumpUntil([&] { return tester->exists(byText("Save Log")); }, std::chrono::seconds(5));
    tester->pumpUntil([&] { return server.requestsTo("GET", kGroups).size() >= 1; }, std::chrono::seconds(5));
    tester->pump(Millis(50));
  }
  void waitUntilClosed() {
    tester->pumpUntil([&] { return router->location() == "/"; }, std::chrono::seconds(10));
  }
};

TEST_F(DailyFarmLogFormTest, ANotesOnlyLogCarriesNoEggFeedOrMortalityFigures) {
  acceptCreates(5);
  server.onJson("GET", kGroups, json::array());
  open();
  tester->expectText("Daily Farm Log");
  EXPECT_EQ(tester->fieldText(byFieldLabel("Date *")), todayDayText());
  tester->expectText("By group (set up first)");
  tester->enterText(byFieldLabel("Additional Notes"), "Fixed the drinker ");
  tester->enterText(byFieldLabel("Temperature (°C)"), "-2.5");
  tester->tap(byText("Save Log"));
  waitUntilClosed();
  tester->expectText("Daily log saved");
  const auto posts = server.requestsTo("POST", kLogs);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].json(), json({{"farm_id", 5},
                                   {"log_date", todayDayText() + "T00:00:00.000"},
                                   {"weather_conditions", nullptr},
                                   {"temperature", -2.5},
                                   {"humidity", nullptr},
                                   {"activities", nullptr},
                                   {"observations", nullptr},
                                   {"notes", "Fixed the drinker "}}));
}

TEST_F(DailyFarmLogFormTest, ByGroupNeedsAGroupAndANumberThatDoesNotReadIsRefused) {
  acceptCreates(5);
  server.onJson("GET", kGroups, json::array({{{"id", 3}, {"name", "Cage 1"}}, {{"id", 4}}}));
  open();
  tester->tap(byText("By group (2)"));
  tester->pumpUntilSettled();
  tester->enterText(byFieldLabel("Humidity (%)"), "damp");
  tester->tap(byText("Save Log"));
  tester->pumpUntilSettled();
  EXPECT_EQ(tester->errorTextOf(byFieldLabel("Recording group")), "Select a group");
  EXPECT_EQ(tester->errorTextOf(byFieldLabel("Humidity (%)")), "Invalid number");
  EXPECT_TRUE(server.requestsTo("POST", kLogs).empty());

  tester->select(byFieldLabel("Recording group"), "Group");
  tester->enterText(byFieldLabel("Humidity (%)"), "70");
  tester->tap(byText("Save Log"));
  waitUntilClosed();
  const json body = server.requestsTo("POST", kLogs).at(0).json();
  EXPECT_EQ(body["group_id"], 4);
  EXPECT_EQ(body["humidity"], 70.0);
}

TEST_F(DailyFarmLogFormTest, AFarmWithoutGroupsLeadsToTheGroupsPageAndCountsThemOnReturn) {
  json groups = json::array();
  server.on("GET", kGroups, [&](const RecordedRequest&) { return Reply::json(groups); });
  open();
  tester->tap(byText("By group (set up first)"));
  tester->pumpUntil([&] { return router->location() == "/farms/5/recording-groups"; }, std::chrono::seconds(5));
  groups = json::array({{{"id", 3}, {"name", "Cage 1"}}});
  router->pop();
  tester->pumpUntil([&] { return tester->exists(byText("By group (1)")); }, std::chrono::seconds(5));
  EXPECT_FALSE(tester->isSelected(byText("By group (1)")));
  EXPECT_TRUE(tester->isSelected(byText("Whole farm")));
  tester->expectText("Manage groups");
}

TEST_F(DailyFarmLogFormTest, ChoosingWholeFarmAgainSendsNoGroup) {
  acceptCreates(5);
  server.onJson("GET", kGroups, json::array({{{"id", 3}, {"name", "Cage 1"}}}));
  open();
  tester->tap(byText("By group (1)"));
  tester->pumpUntilSettled();
  tester->select(byFieldLabel("Recording group"), "Cage 1");
  tester->tap(byText("Whole farm"));
  tester->tap(byText("Save Log"));
  waitUntilClosed();
  EXPECT_FALSE(server.requestsTo("POST", kLogs).at(0).json().contains("group_id"));
}

TEST_F(DailyFarmLogFormTest, OfflineTheLogWaitsInTheOutboxAndIsPushedOnce) {
  acceptCreates(5);
  server.onJson("GET", kGroups, json::array());
  open();
  goOffline();
  tester->enterText(byFieldLabel("Weather Conditions"), "Rainy");
  tester->tap(byText("Save Log"));
  waitUntilClosed();
  tester->expectText("Daily log saved offline — will sync when online");
  EXPECT_TRUE(server.requestsTo("POST", kLogs).empty());
  auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 1u);
  const json queued = json::parse(rows[0]["payload_json"].get<std::string>());
  EXPECT_EQ(queued["weather_conditions"], "Rainy");
  EXPECT_FALSE(queued.contains("eggs_collected"));

  // The save scheduled a pass; it runs once the network is back.
  goOnline();
  tester->pump(Millis(2'100));
  tester->pumpUntil([&] { return outboxRows()[0]["sync_status"] == "synced"; }, std::chrono::seconds(20));
  ASSERT_EQ(server.requestsTo("POST", kLogs).size(), 1u);
  EXPECT_EQ(server.requestsTo("POST", kLogs)[0].json()["weather_conditions"], "Rainy");
  sync->scheduleSync();
  tester->pump(Millis(2'100));
  tester->pumpUntil([&] { return sync->state() != offline::SyncState::syncing; }, std::chrono::seconds(20));
  EXPECT_EQ(server.requestsTo("POST", kLogs).size(), 1u);
}

TEST_F(DailyFarmLogFormTest, ARefusedSaveSaysWhyAndKeepsTheForm) {
  server.onJson("GET", kGroups, json::array());
  server.onJson("POST", kLogs, {{"detail", "A log for this date already exists"}}, 400);
  open();
  tester->enterText(byFieldLabel("Activities"), "Vaccinated");
  tester->tap(byText("Save Log"));
  tester->pumpUntil([&] {
    return tester->exists(byText("A log for this date already exists. Please edit the existing log."));
  }, std::chrono::seconds(5));
  EXPECT_NE(router->location(), "/");
  EXPECT_EQ(tester->fieldText(byFieldLabel("Activities")), "Vaccinated");
  EXPECT_TRUE(tester->isEnabled(byText("Save Log")));
}

}  // namespace
}  // namespace hub::farmer::testing
