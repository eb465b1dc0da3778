// The farm list and farm navigation against the fake back end.

#include "features/farms/presentation/pages/farm_list_page.h"
#include "features/farms/data/farm_local_repository.h"
#include "features/farms/presentation/widgets/farm_navigation.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"
#include "tests/farms/farm_test_support.h"

namespace hub::farms_test {
namespace {

using namespace engine;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Builds the list answer from its items, so `total` agrees with their number without each test
// having to state it.
Json farmsAnswer(std::vector<Json> items) { return {{"items", items}, {"total", items.size()}}; }

// A route whose page only names its location.
platform::RouteNode stubRoute(std::string path) {
  // The page prints the location with its parameters filled in, so a wait for "at
  // /farms/7/analytics/forecast" also proves which farm id was used.
  return platform::route(path, [](BuildContext&, const platform::RouteState& s) {
    return Node(Scaffold({.appBar = AppBar({.titleText = "stub"}), .body = Text("at " + s.location)}));
  });
}

// Starts from a farm known only to the device, with the server's list failing. The card must show
// it as pending and without actions. After the network returns, the sync and the reload have to
// happen without any tap, and the card then gains Logs and Details.
TEST(FarmList, AnOfflineFarmIsPendingUntilTheSyncPushesItThenGainsItsActions) {
  AppHarness app("farmer", kWithLocalFarms);
  app.network().current = LinkKind::none;
  // Written straight into the local store rather than through the form, so the test begins with a
  // pending row and no request made.
  auto farm = runUntilComplete(offline::FarmLocalRepository().createFarm("Hill Farm", std::nullopt, "Zomba"));
  app.server.onJson("GET", "/api/v1/farmers/farms", {{"detail", "down"}}, 503);
  app.go("/farms");
  app.settle();
  app.waitFor("Hill Farm");
  app.tester.expectText("Pending sync");
  app.tester.expectText("Syncing\u2026");
  EXPECT_FALSE(app.tester.exists(byText("Logs")));
  EXPECT_FALSE(app.tester.exists(byText("Details")));
  EXPECT_FALSE(app.tester.exists(byText("Failed to load farms")));  // the local row stays, no error
  // A tap on a farm that is still pending is answered with a message instead of opening the farm.
  app.tester.tap(byText("Hill Farm"));
  app.tester.expectText("Farm is syncing to cloud\u2026");

  // The network returns: the pass pushes the farm, and the list reloads by itself.
  app.server.on("POST", "/api/v1/farmers/farms", [](const RecordedRequest& r) {
    Json body = r.json();
    body["id"] = 31;
    return Reply::json(body);
  });
  // Set before the network is reported back, because the list reloads by itself and might
  // otherwise still get the 503.
  app.server.onJson("GET", "/api/v1/farmers/farms",
                    farmsAnswer({{{"id", 31}, {"name", "Hill Farm"}, {"location", "Zomba"}, {"status", "active"}}}));
  // Reported rather than merely assigned to `current` as above, since the app is expected to react
  // to the change on its own; this test starts no sync.
  app.network().report(LinkKind::wifi);
  app.tester.pump(std::chrono::milliseconds(2'100));
  app.tester.pumpUntil([&] { return !app.tester.exists(byText("Pending sync")); });
  app.settle();
  app.tester.expectText("Logs");
  app.tester.expectText("Details");
  app.tester.expectNoText("Pending sync");
  // The store's write of the server id is its own step on the database
  // worker: the list can show the synced farm a moment before it lands.
  app.tester.pumpUntil(
      [&] { return app.sql("SELECT server_id FROM farms WHERE id = ?", {farm.id})[0]["server_id"] == 31; });
  EXPECT_EQ(app.sql("SELECT server_id FROM farms WHERE id = ?", {farm.id})[0]["server_id"], 31);
  app.tester.tap(byText("Logs"));
  app.settle();
  // The route uses the server's id, 31, and not the id the farm was given on the device.
  EXPECT_EQ(app.router().location(), "/farms/31/logs");
}

// Local farm 'c' has server id 9, which the server also returns, so the server's "Nine" replaces
// it. 'a' (server id 4) and 'b' (none) are not in the answer and stay, the later updated_at first:
// 30, then 20. The server's farms follow in their own order, giving Copy of four, Offline farm,
// Nine, Twelve.
TEST(FarmList, LocalRowsThenTheMergedServerListInItsOrder) {
  AppHarness app("farmer", kWithLocalFarms);
  // The widest window that still has one column, which lets the order be read from the vertical
  // positions alone.
  app.tester.setWindowSize({599, 900});
  app.sql(
      "INSERT INTO farms (id, server_id, name, status, sync_status, created_at, updated_at, owner_user_id) VALUES "
      "('a', 4, 'Copy of four', 'active', 'synced', 1, 30, 1), ('b', NULL, 'Offline farm', 'active', 'pending', 1, 20, "
      "1), "
      "('c', 9, 'Old copy of nine', 'active', 'synced', 1, 10, 1)");
  app.server.onJson("GET", "/api/v1/farmers/farms",
                    farmsAnswer({{{"id", 9}, {"name", "Nine"}, {"status", "Pending"}, {"total_area", 12.5}},
                                 {{"id", 12}, {"name", "Twelve"}}}));
  app.go("/farms");
  app.settle();
  app.waitFor("Twelve");
  // One column below 600: the cards top to bottom in the merged order.
  std::vector<double> tops;
  for (const char* name : {"Copy of four", "Offline farm", "Nine", "Twelve"})
    tops.push_back(app.tester.rectOf(byText(name).last()).y);  // the card, below its chip
  // Strictly less, so two cards side by side would fail as well as two in the wrong order.
  for (size_t i = 1; i < tops.size(); ++i) EXPECT_LT(tops[i - 1], tops[i]) << i;
  app.tester.expectNoText("Old copy of nine");
  // The area and "Pending" come from the server's farm nine, the latter being its status and not a
  // sync state. "Unknown" is for Twelve, which was sent without a status.
  app.tester.expectText("12.5 acres");
  app.tester.expectText("Pending");
  app.tester.expectText("Unknown");
  // More than one farm: the switcher strip, no chip selected; a chip opens its farm.
  EXPECT_FALSE(app.tester.isSelected(byText("Twelve").first()));
  app.tester.tap(byText("Twelve").first());
  app.settle();
  EXPECT_EQ(app.router().location(), "/farms/12");
}

// Offline, the cards show what the device keeps of each farm: its location,
// area, status (active when none is kept) and sync state. A row with a value
// of the wrong type fails the device's read as a whole, as any unreadable row
// does, and with the server down too the list shows the failure.
TEST(FarmList, OfflineCardsShowTheKeptFieldsAndAnUnreadableRowFailsTheRead) {
  struct Case {
    const char* area;  // SQL
    bool readable;
  };
  // The second value carries its own SQL quotes, so it is stored as text where a number is
  // expected.
  for (const Case& c : {Case{"2.5", true}, Case{"'wide'", false}}) {
    SCOPED_TRACE(c.area);
    AppHarness app("farmer", kWithLocalFarms);
    app.network().current = LinkKind::none;
    app.server.onJson("GET", "/api/v1/farmers/farms", {{"detail", "down"}}, 503);
    // The area is pasted into the statement rather than bound, because each case supplies a piece
    // of SQL. Lake farm has no status; Hill farm has no location and no area, so between them the
    // cards also cover missing values.
    app.sql(std::string("INSERT INTO farms (id, server_id, name, status, location, total_area, sync_status, "
                        "created_at, updated_at, owner_user_id) VALUES "
                        "('a', NULL, 'Lake farm', NULL, 'Zomba', ") +
            c.area +
            ", 'pending', 1, 20, 1), "
            "('b', 7, 'Hill farm', 'archived', NULL, NULL, 'synced', 1, 10, 1)");
    app.go("/farms");
    app.settle();
    // Only Lake farm's area is wrong, yet the page shows the failure instead of listing the intact
    // Hill farm by itself.
    if (!c.readable) {
      app.waitFor("Failed to load farms");
      app.tester.expectNoText("Lake farm");
      continue;
    }
    app.waitFor("Lake farm");
    app.tester.expectText("Zomba");
    app.tester.expectText("2.5 acres");
    // "Active" belongs to Lake farm, whose stored status is NULL; "Archived" is Hill farm's own.
    app.tester.expectText("Active");
    app.tester.expectText("Archived");
    app.tester.expectText("Pending sync");
    // Lake farm comes first because it was updated later, 20 against 10. The comparison needs a
    // window narrow enough for one column, as cards side by side would share the same top.
    EXPECT_LT(app.tester.rectOf(byText("Lake farm").last()).y, app.tester.rectOf(byText("Hill farm").last()).y);
  }
}

// The widths lie directly on either side of each limit, so moving a limit by one in either
// direction fails a case. Three farms are enough to fill the first row at the widest layout.
TEST(FarmList, OneColumnBelow600TwoFrom600AndThreeFrom1200) {
  struct Case {
    double width;
    int columns;
  } cases[] = {{599, 1}, {600, 2}, {1199, 2}, {1200, 3}};
  for (const auto& c : cases) {
    AppHarness app("farmer", kWithLocalFarms);
    app.tester.setWindowSize({c.width, 900});
    app.server.onJson(
        "GET", "/api/v1/farmers/farms",
        farmsAnswer(
            {{{"id", 1}, {"name", "Farm A"}}, {{"id", 2}, {"name", "Farm B"}}, {{"id", 3}, {"name", "Farm C"}}}));
    app.go("/farms");
    app.settle();
    app.waitFor("Farm C");
    // Cards on the first row share its top.
    const double top = app.tester.rectOf(byText("Farm A").last()).y;
    // Counts the cards whose top equals Farm A's, each match adding one. Farm A matches itself, so
    // the least is 1; at a width of 600 Farm B matches too and Farm C wraps, giving 2.
    int onFirstRow = 0;
    for (const char* name : {"Farm A", "Farm B", "Farm C"})
      onFirstRow += app.tester.rectOf(byText(name).last()).y == top;
    EXPECT_EQ(onFirstRow, c.columns) << c.width;
  }
}

TEST(FarmList, FailureWithoutLocalRowsShowsTheErrorAndRetryLoadsAgain) {
  AppHarness app("farmer", kWithLocalFarms);
  // The request succeeds, but an id that is not a number makes the answer unusable, and the page
  // must treat that like a failed load.
  app.server.onJson("GET", "/api/v1/farmers/farms", farmsAnswer({{{"id", "seven"}, {"name", "Bad"}}}));
  app.go("/farms");
  app.settle();
  app.waitFor("Failed to load farms");
  app.server.onJson("GET", "/api/v1/farmers/farms", farmsAnswer({{{"id", 7}, {"name", "Only farm"}}}));
  app.tester.tap(byText("Try Again"));
  app.waitFor("Only farm");
  EXPECT_FALSE(app.tester.exists(byKind(PrimitiveKind::Chip)));  // one farm: no strip

  // Pull to refresh asks again and shows the new list.
  app.server.onJson("GET", "/api/v1/farmers/farms", farmsAnswer({{{"id", 7}, {"name", "Renamed"}}}));
  app.tester.pullToRefresh(byKind(PrimitiveKind::Refresh));
  app.waitFor("Renamed");
}

// Goes through the app's own create form and back, to check that the list does not keep its empty
// state from before.
TEST(FarmList, NoFarmsOffersTheFirstAndReturningFromCreateShowsIt) {
  AppHarness app("farmer", kWithLocalFarms);
  // An answer without `items` counts as having no farms, not as a failure.
  app.server.onJson("GET", "/api/v1/farmers/farms", Json::object());
  app.server.onJson("POST", "/api/v1/farmers/farms", {{"id", 5}});
  app.go("/farms");
  app.settle();
  app.waitFor("No farms yet");
  app.tester.expectText("Add your first farm to get started");
  app.tester.tap(byText("Add Farm").first());
  app.waitFor("Create Farm");
  app.tester.enterText(byFieldLabel("Farm Name *"), "Lake Farm");
  app.tester.enterText(byFieldLabel("Location *"), "Mangochi");
  // Changed before the farm is submitted, because the list asks again on the return and would
  // otherwise still be told there are no farms.
  app.server.onJson("GET", "/api/v1/farmers/farms", farmsAnswer({{{"id", 5}, {"name", "Lake Farm"}}}));
  app.tester.tap(byText("Create Farm"));
  app.waitFor("Farm created successfully");
  app.waitFor("Lake Farm");
  EXPECT_EQ(app.router().location(), "/farms");
  app.tester.expectNoText("No farms yet");
}

// Uses a small router of its own, with stubs as targets, so that the page can be placed inside
// another page as a tab would be.
TEST(FarmList, EmbeddedInTheHomeShellItHasItsTabHeaderAndTheSameActions) {
  auto routes =
      std::vector<platform::RouteNode>{platform::route("/home",
                                                       [](BuildContext&, const platform::RouteState&) {
                                                         // The argument puts the page in its embedded form,
                                                         // where it shows a header of its own instead of an
                                                         // app bar.
                                                         return Scaffold({.body = make<farms::FarmListPage>(true)});
                                                       }),
                                       stubRoute("/farms/overview"), stubRoute("/farms/new")};
  // Declared before the harness and so destroyed after it, which keeps the router alive for as
  // long as the view shown in the harness.
  platform::Router router(platform::RouterConfig{.routes = routes, .initialLocation = "/home"});
  AppHarness app("farmer", kWithLocalFarms);
  app.server.onJson("GET", "/api/v1/farmers/farms", farmsAnswer({{{"id", 7}, {"name", "Only farm"}}}));
  app.show(make<platform::RouterView>(router));
  app.waitFor("Only farm");
  app.tester.expectText("My Farms");
  // Has to be checked before leaving this page, since the stub pages do have an app bar.
  EXPECT_FALSE(app.tester.exists(byKind(PrimitiveKind::AppBar)));
  app.tester.tap(byTooltip("Multi-farm overview"));
  app.waitFor("at /farms/overview");
  // Going back works here because the overview was opened on top of the list rather than in its
  // place.
  router.pop();
  app.settle();
  app.tester.tap(byText("Add Farm"));
  app.waitFor("at /farms/new");
}

// A page that opens a farm-scoped route from a button, as the dashboard does.
class ScopedOpener final : public StatefulComponent {
 public:
  // Defined further down, because creating the state needs the complete ScopedOpenerState type,
  // which itself names this class as its base's parameter.
  std::unique_ptr<StateBase> createState() const override;
};
// Built on ConsumerState for its ref(), which openFarmScopedRoute needs along with the state
// itself.
class ScopedOpenerState final : public platform::ConsumerState<ScopedOpener> {
  Node build(BuildContext&, platform::WidgetRef&) override {
    return FilledButton({.onPressed =
                             [this] {
                               // The button's callback cannot wait for the farms to load or for a
                               // choice, so the task is detached. The function passed in turns the
                               // chosen id into a location: 7 becomes
                               // "/farms/7/analytics/forecast".
                               detach(farms::openFarmScopedRoute(*this, ref(), [](std::int64_t id) {
                                 return "/farms/" + std::to_string(id) + "/analytics/forecast";
                               }));
                             },
                         .label = "Forecast"});
  }
};
std::unique_ptr<StateBase> ScopedOpener::createState() const { return std::make_unique<ScopedOpenerState>(); }

// Covers each way the helper can end: going straight on with a single farm, asking when there are
// several, staying put when the choice is dismissed, and leading to the list with a message when
// there is no farm to use.
TEST(OpenFarmScopedRoute, OneFarmGoesStraightThereSeveralAskAndFailuresLeadToTheList) {
  auto routes = std::vector<platform::RouteNode>{
      platform::route("/start", [](BuildContext&, const platform::RouteState&) { return make<ScopedOpener>(); }),
      stubRoute("/farms"), stubRoute("/farms/:id/analytics/forecast")};
  platform::Router router(platform::RouterConfig{.routes = routes, .initialLocation = "/start"});
  AppHarness app("farmer", kWithLocalFarms);
  app.show(make<platform::RouterView>(router));
  app.settle();

  // The second entry has no id and cannot be opened, so it is not counted. That leaves one farm,
  // and no question is asked.
  app.server.onJson("GET", "/api/v1/farmers/farms", farmsAnswer({{{"id", 7}, {"name", "Seven"}}, {{"name", "No id"}}}));
  app.tester.tap(byText("Forecast"));
  app.waitFor("at /farms/7/analytics/forecast");
  EXPECT_FALSE(app.tester.exists(byText("Choose a farm")));

  router.go("/start");
  app.settle();
  // The second entry now has an id but no name. It counts as a farm, so the choice appears, and it
  // is listed simply as "Farm".
  app.server.onJson("GET", "/api/v1/farmers/farms", farmsAnswer({{{"id", 7}, {"name", "Seven"}}, {{"id", 8}}}));
  app.tester.tap(byText("Forecast"));
  app.waitFor("Choose a farm");
  app.tester.expectText("Farm");  // no name
  app.tester.back();              // dismissed: nothing happens
  app.settle();
  EXPECT_EQ(router.location(), "/start");
  // Asked again after the dismissal, to show that a dismissed choice does not block the next one.
  app.tester.tap(byText("Forecast"));
  app.waitFor("Choose a farm");
  app.tester.tap(byText("Seven"));
  app.waitFor("at /farms/7/analytics/forecast");

  // An answer without `items` means there are no farms yet, while a server error and `items` of
  // the wrong type both count as a failed load. The message differs, but all three end on the
  // list.
  struct Case {
    Json body;
    int status;
    const char* message;
  } cases[] = {{Json::object(), 200, "Add a farm first to use this feature."},
               {{{"detail", "down"}}, 500, "Could not load farms. Try again from the Farms tab."},
               {{{"items", "nope"}}, 200, "Could not load farms. Try again from the Farms tab."}};
  for (const auto& c : cases) {
    // The case before ended on the list, so each one has to return to the page with the button.
    router.go("/start");
    app.settle();
    app.server.onJson("GET", "/api/v1/farmers/farms", c.body, c.status);
    app.tester.tap(byText("Forecast"));
    app.waitFor(c.message);
    EXPECT_EQ(router.location(), "/farms") << c.message;
  }
}

}  // namespace
}  // namespace hub::farms_test
