/*
 * Checks who gets the management tabs of a farm and what the detail page shows while loading,
 * offline, after errors and for each kind of viewer. The rule is first tested alone on a table of
 * users and farms, then again through the running app, where the role comes from the harness and
 * the farm and team context from the fake server. Tests put rows in the local database and
 * register answers before they go to the page, since its load starts there. managerView tells the
 * tabs from the public view throughout.
 */
#include <gtest/gtest.h>

#include "features/farm_detail/data/farm_management_rule.h"
#include "tests/farm_detail/farm_detail_app.h"

namespace hub::farm_detail_test {
namespace {

using engine::byText;
using engine::byTooltip;
using farm_detail::canDeleteFarm;
using farm_detail::canManageFarm;
using farm_detail::FarmViewer;
using testsupport::Reply;

constexpr const char* kFarm5 = "/api/v1/farmers/farms/5";

// The owner is the part that tests vary: 1 is the signed-in farmer's own farm, another number is
// someone else's.
json farm5(std::int64_t owner = 1) {
  return {{"id", 5},
          {"farmer_id", owner},
          {"name", "Chikondi Layers"},
          {"status", "active"},
          {"location", "Dedza"},
          {"total_area", 12.5},
          {"latitude", -14.3},
          {"longitude", 34.3},
          {"established_date", "2019-06-01T00:00:00"},
          {"description", "Layers and broilers"}};
}

// True only if all three labels are on screen, so a false result says that at least one is
// missing. It does not prove that the public view is up, which is why tests also look for "About
// this farm".
bool managerView(FarmDetailApp& f) {
  return f.app.tester.exists(byText("Overview")) && f.app.tester.exists(byText("Daily Logs")) &&
         f.app.tester.exists(byText("Analytics"));
}

TEST(FarmDetailRule, WhoManagesAFarm) {
  // The default id of 1 makes the user the owner of the farm in owned and a stranger to the one in
  // ofSeven.
  auto user = [](std::string role, std::int64_t id = 1) { return UserModel{.id = id, .fullName = "U", .role = role}; };
  // Both contexts name farmer 7 as the employer and differ only in the permission, so the cases
  // can show that an employee needs the right owner and farms.view together.
  farmer_team::TeamContextState employer{.isEmployee = true, .ownerFarmerId = 7, .permissions = {"farms.view"}};
  farmer_team::TeamContextState withoutView{.isEmployee = true, .ownerFarmerId = 7, .permissions = {"orders.view"}};
  const json owned = {{"id", 5}, {"farmer_id", 1}};
  const json ofSeven = {{"id", 5}, {"farmer_id", 7}};
  // A local copy has a local_id and no farmer_id. A farmer is taken to own such a copy, while an
  // employee is refused, there being no owner id to compare with the employer's.
  const json cached = {{"id", 5}, {"local_id", "a"}, {"name", "Copy"}};
  struct Case {
    const char* what;
    // A pointer, so that a case can pass null for a farm that has not been loaded.
    const json* farm;
    FarmViewer viewer;
    bool manages;
  } cases[] = {
      {"nobody signed in", &owned, {}, false},
      {"no farm", nullptr, {user("admin")}, false},
      {"administrator", &ofSeven, {user("admin")}, true},
      {"super administrator", &ofSeven, {user("super_admin")}, true},
      {"moderator, cached copy", &cached, {user("moderator")}, true},
      {"owner", &owned, {user("farmer")}, true},
      {"owner id as text", &owned, {user("farmer", 1)}, true},
      {"another farmer", &ofSeven, {user("farmer")}, false},
      {"owner offline: own local copy", &cached, {user("farmer")}, true},
      {"customer", &owned, {user("customer")}, false},
      {"employee of the owner", &ofSeven, {user("farm_employee"), employer}, true},
      {"employee without farms.view", &ofSeven, {user("farm_employee"), withoutView}, false},
      {"employee, context not loaded", &ofSeven, {user("farm_employee")}, false},
      {"employee of another owner", &owned, {user("farm_employee"), employer}, false},
      {"employee, cached copy", &cached, {user("farm_employee"), employer}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(canManageFarm(c.farm, c.viewer), c.manages) << c.what;
  // The employee who may manage farm 7 may still not delete it. canDeleteFarm is given no farm and
  // goes by the viewer alone, so it says nothing about ownership.
  EXPECT_FALSE(canDeleteFarm({user("farm_employee"), employer}));
  EXPECT_TRUE(canDeleteFarm({user("moderator")}));
  EXPECT_TRUE(canDeleteFarm({user("farmer")}));
}

TEST(FarmDetailPage, OwnerOnlineSeesTheCachedCopyAtOnceThenTheServersInFiveTabs) {
  FarmDetailApp f("farmer");
  f.cacheFarm(5, "Cached Layers");
  // The delay of 400 ms leaves time to see the cached copy first, and the two different names tell
  // which copy is on screen.
  f.app.server.on("GET", kFarm5,
                  [](const auto&) { return Reply::json(farm5()).after(std::chrono::milliseconds(400)); });
  f.app.go("/farms/5");
  f.app.waitForText("Cached Layers");
  EXPECT_TRUE(managerView(f)) << "a copy from the owner's own store shows the tabs";
  f.app.waitForText("Chikondi Layers");
  EXPECT_TRUE(managerView(f));
  EXPECT_TRUE(f.app.tester.exists(byTooltip("Edit farm")));
  EXPECT_EQ(f.app.requestsTo("GET", "/farmers/farms/5"), 1u);
}

TEST(FarmDetailPage, OwnerOfflineKeepsTheCachedCopyWithoutAnError) {
  FarmDetailApp f("farmer");
  f.cacheFarm(5, "Cached Layers");
  f.app.server.on("GET", kFarm5, [](const auto&) { return Reply::dropped(); });
  f.app.go("/farms/5");
  // The cached name is there before the request has failed. Without this wait the checks could run
  // too early and would not show that the failure leaves the page alone.
  f.app.tester.pumpUntil([&] { return f.app.requestsTo("GET", "/farmers/farms/5") >= 1; });
  f.settle();
  f.app.tester.expectText("Cached Layers");
  EXPECT_TRUE(managerView(f));
  f.app.tester.expectNoText("Failed to load farm details");
}

TEST(FarmDetailPage, AdministratorGetsTheTabsOfAnyFarm) {
  FarmDetailApp f("admin");
  // Farmer 42 has no link to the signed-in user, so the tabs can only come from the role.
  f.app.server.onJson("GET", kFarm5, farm5(42));
  f.app.go("/farms/5");
  f.app.waitForText("Chikondi Layers");
  EXPECT_TRUE(managerView(f));
  f.app.tester.tap(byText("Overview"));
  f.settle();
  // Managers see the area in acres and the full founding date. The public view of the same data
  // says "12.5 (area units)" and just 2019.
  for (const char* text : {"12.5 acres", "-14.3, 34.3", "2019-06-01", "Layers and broilers", "Danger zone"})
    f.app.tester.expectText(text);
}

TEST(FarmDetailPage, CustomerGetsThePublicViewWithItsLinks) {
  FarmDetailApp f("customer");
  f.app.server.onJson("GET", kFarm5, farm5(2));
  f.app.go("/farms/5");
  f.app.waitForText("About this farm");
  EXPECT_FALSE(managerView(f));
  f.app.tester.expectText("12.5 (area units)");
  f.app.tester.expectText("2019");
  f.app.tester.tap(byText("View seller profile"));
  f.settle();
  // Both links lead to the owner, number 2, and not to the farm, number 5.
  EXPECT_EQ(f.app.router().location(), "/users/2/profile");
  // Returns to the farm page, where the second link is.
  f.app.router().pop();
  f.settle();
  f.app.tester.tap(byText("Browse products from this farm"));
  f.settle();
  EXPECT_EQ(f.app.router().location(), "/storefront/2");
}

TEST(FarmDetailPage, EmployeeNeedsTheOwnersContextAndFarmsView) {
  struct Case {
    const char* what;
    json context;
    int status;
    bool manages;
  } cases[] = {
      {"employee of the owner",
       {{"is_employee", true}, {"owner_farmer_id", 1}, {"permissions", {"farms.view"}}},
       200,
       true},
      {"without farms.view",
       {{"is_employee", true}, {"owner_farmer_id", 1}, {"permissions", {"orders.view"}}},
       200,
       false},
      {"another owner", {{"is_employee", true}, {"owner_farmer_id", 9}, {"permissions", {"farms.view"}}}, 200, false},
      {"context failed", {{"detail", "down"}}, 503, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FarmDetailApp f("farm_employee");
    f.app.server.onJson("GET", "/api/v1/farmer-team/context", c.context, c.status);
    f.app.server.onJson("GET", kFarm5, farm5(1));
    f.app.go("/farms/5");
    // The farm and the team context are separate requests, and the farm may be on screen before
    // the context is known. The view is judged only after both have been waited for and the app
    // has settled.
    f.app.tester.pumpUntil([&] { return f.app.requestsTo("GET", "/farmer-team/context") == 1; });
    f.app.waitForText("Chikondi Layers");
    f.settle();
    EXPECT_EQ(managerView(f), c.manages);
    // Exactly one of the two views must be up, so a page with neither fails as well.
    EXPECT_EQ(f.app.tester.exists(byText("About this farm")), !c.manages);
    if (c.manages) {
      f.app.tester.tap(byText("Overview"));
      f.settle();
      f.app.tester.expectText("Farm Information");
      f.app.tester.expectNoText("Danger zone");  // deletions are not an employee's
    }
  }
}

TEST(FarmDetailPage, FailedLoadsShowTheirOwnViews) {
  // A status of 0 stands for a dropped connection, with no HTTP answer at all. It gets the same
  // text and button as a 500.
  struct Case {
    int status;
    const char* text;
    const char* button;
  } cases[] = {
      {404, "Farm not found. It may have been removed or the list is out of date.", "Go back"},
      {403, "This farm is not available to view. Only active farms are shown to buyers.", "Try Again"},
      {500, "Failed to load farm details", "Try Again"},
      {0, "Failed to load farm details", "Try Again"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    FarmDetailApp f("customer");
    if (c.status)
      f.app.server.onJson("GET", kFarm5, {{"detail", "no"}}, c.status);
    else
      f.app.server.on("GET", kFarm5, [](const auto&) { return Reply::dropped(); });
    // Opened on top of a start page, because "Go back" in the 404 case needs a page to return to.
    f.open("/farms/5");
    f.app.waitForText(c.text);
    f.app.tester.expectText("Farm Details");
    // The farm loads from here on. "Try Again" must therefore ask once more and succeed, while "Go
    // back" must leave without asking, which the count taken below brings out.
    f.app.server.onJson("GET", kFarm5, farm5(2));
    const size_t asked = f.app.requestsTo("GET", "/farmers/farms/5");
    f.app.tester.tap(byText(c.button));
    f.settle();
    if (c.status == 404) {
      EXPECT_EQ(f.app.router().location(), "/start-page");
      EXPECT_EQ(f.app.requestsTo("GET", "/farmers/farms/5"), asked);
    } else {
      f.app.waitForText("About this farm");
      EXPECT_GT(f.app.requestsTo("GET", "/farmers/farms/5"), asked);
    }
  }
}

TEST(FarmDetailPage, AnswerWithoutBodyShowsFarmNotFound) {
  FarmDetailApp f("farmer");
  // An empty body is treated like a missing farm and not like a failed load, so the way out is "Go
  // back".
  f.app.server.on("GET", kFarm5, [](const auto&) { return Reply::text(""); });
  f.open("/farms/5");
  f.app.waitForText("Farm not found");
  f.app.tester.tap(byText("Go back"));
  f.settle();
  EXPECT_EQ(f.app.router().location(), "/start-page");
}

TEST(FarmDetailPage, NotFoundForACachedFarmRemovesItFromTheDevice) {
  FarmDetailApp f("farmer");
  f.cacheFarm(5, "Cached Layers");
  // A change waiting to be sent for farm 5, which has to disappear together with the farm.
  f.sql(
      "INSERT INTO daily_farm_log_outbox (id, farm_server_id, log_date, payload_json, sync_status, local_version, "
      "created_at, updated_at, owner_user_id) VALUES ('o1', 5, 1, '{}', 'pending', 1, 1, 1, 1)");
  f.app.server.onJson("GET", kFarm5, {{"detail", "Not Found"}}, 404);
  f.open("/farms/5");
  f.app.waitForText("Farm not found. It may have been removed or the list is out of date.");
  auto farm = f.sql("SELECT sync_status, deleted_at FROM farms WHERE server_id = 5");
  // The row is kept but marked as deleted, with a deletion time. It is not removed from the table.
  ASSERT_EQ(farm.size(), 1u);
  EXPECT_EQ(farm[0]["sync_status"], "deleted");
  EXPECT_FALSE(farm[0]["deleted_at"].is_null());
  EXPECT_TRUE(f.sql("SELECT id FROM daily_farm_log_outbox").empty());
}

TEST(FarmDetailPage, TabsAreBuiltAfreshEachTimeTheyAreShown) {
  FarmDetailApp f("farmer");
  f.app.server.onJson("GET", kFarm5, farm5());
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5/dashboard", json::object());
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5/health-metrics", {{"items", json::array()}});
  f.app.go("/farms/5");
  f.app.waitForText("Farm Dashboard");
  f.settle();
  // Opening the page loads the first tab only; a tab that has not been shown has sent no request.
  EXPECT_EQ(f.app.requestsTo("GET", "/farmers/farms/5/health-metrics"), 0u);
  for (int showing = 1; showing <= 2; ++showing) {
    f.app.tester.tap(byText("Health"));
    f.app.waitForText("No health metrics yet");
    // The count rises with each showing, 1 and then 2, so nothing is kept from the time before.
    EXPECT_EQ(f.app.requestsTo("GET", "/farmers/farms/5/health-metrics"), static_cast<size_t>(showing));
    f.app.tester.tap(byText("Overview"));
    f.settle();
    f.app.tester.expectNoText("No health metrics yet");
  }
  f.app.tester.tap(byText("Dashboard"));
  f.app.waitForText("Farm Health");
  // The first request came when the page opened and the second comes now. The visits to Health and
  // Overview in between add none.
  EXPECT_EQ(f.app.requestsTo("GET", "/farmers/farms/5/dashboard"), 2u);
}

}  // namespace
}  // namespace hub::farm_detail_test
