// The daily farm log form against the fake back end and a real local store:
// saved online, or offline into the outbox and pushed once by the sync.

#include "features/farm_records/data/record_field_values.h"
#include "tests/daily_logs/daily_log_fixture.h"

namespace hub::daily_logs::testing {

using farm_records::todayDayText;
namespace {

using namespace engine;

const std::string kFarm5Logs = "/api/v1/farmers/farms/5/daily-logs";
const std::string kFarm5Groups = "/api/v1/farmers/farms/5/recording-groups";

class DailyFarmLogFormTest : public DailyLogPageTest {
 protected:
  // Save Log can be on the screen before the groups have been asked for, so the groups request is
  // awaited separately. The short pump at the end lets its answer reach the form, so that the
  // group chips carry their final text when a test looks at them.
  void open() {
    detach(app.router().pushAny("/farms/5/daily-logs/new"));
    app.tester.pumpUntil([&] { return app.tester.exists(byText("Save Log")); }, std::chrono::seconds(5));
    app.tester.pumpUntil([&] { return server.requestsTo("GET", kFarm5Groups).size() >= 1; }, std::chrono::seconds(5));
    app.tester.pump(Millis(50));
  }
  void waitUntilClosed() {
    app.tester.pumpUntil([&] { return onStartPage(); }, std::chrono::seconds(10));
  }
};

TEST_F(DailyFarmLogFormTest, ANotesOnlyLogCarriesNoEggFeedOrMortalityFigures) {
  acceptCreates(5);
  server.onJson("GET", kFarm5Groups, json::array());
  open();
  app.tester.expectText("Daily Farm Log");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Date *")), todayDayText());
  app.tester.expectText("By group (set up first)");
  app.tester.enterText(byFieldLabel("Additional Notes"), "Fixed the drinker ");
  app.tester.enterText(byFieldLabel("Temperature (°C)"), "-2.5");
  app.tester.tap(byText("Save Log"));
  waitUntilClosed();
  app.tester.expectText("Daily log saved");
  const auto posts = server.requestsTo("POST", kFarm5Logs);
  ASSERT_EQ(posts.size(), 1u);
  // The whole body is compared, so the egg, feed and mortality keys have to be absent and not
  // merely null or zero. There is no group_id for the whole farm either, and the blank at the end
  // of the notes is kept.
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
  server.onJson("GET", kFarm5Groups, json::array({{{"id", 3}, {"name", "Cage 1"}}, {{"id", 4}}}));
  open();
  app.tester.tap(byText("By group (2)"));
  app.tester.pumpUntilSettled();
  // Two mistakes go into one save, so the form has to mark both fields at once and not stop at the
  // first.
  app.tester.enterText(byFieldLabel("Humidity (%)"), "damp");
  app.tester.tap(byText("Save Log"));
  app.tester.pumpUntilSettled();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Recording group")), "Select a group");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Humidity (%)")), "Invalid number");
  EXPECT_TRUE(server.requestsTo("POST", kFarm5Logs).empty());

  app.tester.select(byFieldLabel("Recording group"), "Group");
  app.tester.enterText(byFieldLabel("Humidity (%)"), "70");
  app.tester.tap(byText("Save Log"));
  waitUntilClosed();
  // The refused save sent nothing, so the first POST is the corrected one; id 4 is the group
  // without a name.
  const json body = server.requestsTo("POST", kFarm5Logs).at(0).json();
  EXPECT_EQ(body["group_id"], 4);
  EXPECT_EQ(body["humidity"], 70.0);
}

TEST_F(DailyFarmLogFormTest, AFarmWithoutGroupsLeadsToTheGroupsPageAndCountsThemOnReturn) {
  // The handler reads this variable at each request, so assigning to it later changes what the
  // form gets on its return.
  json groups = json::array();
  server.on("GET", kFarm5Groups, [&](const RecordedRequest&) { return Reply::json(groups); });
  open();
  app.tester.tap(byText("By group (set up first)"));
  app.tester.pumpUntil([&] { return app.router().location() == "/farms/5/recording-groups"; }, std::chrono::seconds(5));
  groups = json::array({{{"id", 3}, {"name", "Cage 1"}}});
  app.router().pop();
  app.tester.pumpUntil([&] { return app.tester.exists(byText("By group (1)")); }, std::chrono::seconds(5));
  // A new group only makes the choice available; the form stays on the whole farm until the user
  // switches.
  EXPECT_FALSE(app.tester.isSelected(byText("By group (1)")));
  EXPECT_TRUE(app.tester.isSelected(byText("Whole farm")));
  app.tester.expectText("Manage groups");
}

TEST_F(DailyFarmLogFormTest, ChoosingWholeFarmAgainSendsNoGroup) {
  acceptCreates(5);
  server.onJson("GET", kFarm5Groups, json::array({{{"id", 3}, {"name", "Cage 1"}}}));
  open();
  app.tester.tap(byText("By group (1)"));
  app.tester.pumpUntilSettled();
  // A group is really chosen first, so the form has to drop a selection it already holds.
  app.tester.select(byFieldLabel("Recording group"), "Cage 1");
  app.tester.tap(byText("Whole farm"));
  app.tester.tap(byText("Save Log"));
  waitUntilClosed();
  EXPECT_FALSE(server.requestsTo("POST", kFarm5Logs).at(0).json().contains("group_id"));
}

TEST_F(DailyFarmLogFormTest, OfflineTheLogWaitsInTheOutboxAndIsPushedOnce) {
  acceptCreates(5);
  server.onJson("GET", kFarm5Groups, json::array());
  open();
  // Offline only after open(), because open() waits for a groups request to arrive at the server.
  goOffline();
  app.tester.enterText(byFieldLabel("Weather Conditions"), "Rainy");
  app.tester.tap(byText("Save Log"));
  waitUntilClosed();
  app.tester.expectText("Daily log saved offline — will sync when online");
  EXPECT_TRUE(server.requestsTo("POST", kFarm5Logs).empty());
  auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 1u);
  // The outbox row keeps the request body as JSON text, so it is parsed before its fields can be
  // checked.
  const json queued = json::parse(rows[0]["payload_json"].get<std::string>());
  EXPECT_EQ(queued["weather_conditions"], "Rainy");
  EXPECT_FALSE(queued.contains("eggs_collected"));

  // The save scheduled a pass; it runs once the network is back.
  goOnline();
  // Lets the scheduled pass come due first; the row's status then tells when the push is complete.
  app.tester.pump(Millis(2'100));
  app.tester.pumpUntil([&] { return outboxRows()[0]["sync_status"] == "synced"; }, std::chrono::seconds(20));
  ASSERT_EQ(server.requestsTo("POST", kFarm5Logs).size(), 1u);
  EXPECT_EQ(server.requestsTo("POST", kFarm5Logs)[0].json()["weather_conditions"], "Rainy");
  auto sync = app.container().read(offline::syncServiceProvider);
  // A second pass must find nothing to send: the row is already synced, so the number of POSTs
  // stays at 1.
  sync->scheduleSync();
  // Without this wait the state could differ from syncing merely because the pass has not begun,
  // and the check after it would end too early.
  app.tester.pump(Millis(2'100));
  app.tester.pumpUntil([&] { return sync->state() != offline::SyncState::syncing; }, std::chrono::seconds(20));
  EXPECT_EQ(server.requestsTo("POST", kFarm5Logs).size(), 1u);
}

TEST_F(DailyFarmLogFormTest, ARefusedSaveSaysWhyAndKeepsTheForm) {
  server.onJson("GET", kFarm5Groups, json::array());
  // The page extends the server's detail with the advice to edit the existing log, which is the
  // text awaited below.
  server.onJson("POST", kFarm5Logs, {{"detail", "A log for this date already exists"}}, 400);
  open();
  app.tester.enterText(byFieldLabel("Activities"), "Vaccinated");
  app.tester.tap(byText("Save Log"));
  app.tester.pumpUntil(
      [&] { return app.tester.exists(byText("A log for this date already exists. Please edit the existing log.")); },
      std::chrono::seconds(5));
  EXPECT_FALSE(onStartPage());
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Activities")), "Vaccinated");
  EXPECT_TRUE(app.tester.isEnabled(byText("Save Log")));
}

}  // namespace
}  // namespace hub::daily_logs::testing
