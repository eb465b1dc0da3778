/*
 * Checks what deleting a farm, or only its records, does to the server requests, the local
 * database and the screen. openOverview gives farms 5 and 6 the same local rows and stops at the
 * buttons of farm 5, so farm 6 shows whether a deletion reached too far. The tests then go through
 * the confirmation dialog in its different ways: dismissed, pressed twice, confirmed and refused
 * by the server. The local effects are read back with SQL after the screen has reached its final
 * state.
 */
#include <gtest/gtest.h>

#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "tests/farm_detail/farm_detail_app.h"

namespace hub::farm_detail_test {
namespace {

using engine::byText;
using testsupport::Reply;

json farm(std::int64_t id, const char* name) {
  return {{"id", id}, {"farmer_id", 1}, {"name", name}, {"status", "active"}};
}

// Farm 5 cached with a cached log and a waiting outbox row, and farm 6 with
// the same, on the Overview tab of farm 5.
void openOverview(FarmDetailApp& f) {
  f.cacheFarm(5, "Chikondi Layers");
  f.cacheFarm(6, "Lakeside");
  for (std::int64_t id : {5, 6}) {
    // The log's own server id is made from the farm's, 500 and 600, while farm_server_id is what
    // ties the row to its farm.
    f.sql(
        "INSERT INTO daily_farm_logs (server_id, farm_server_id, log_date, cached_at, owner_user_id) "
        "VALUES (?, ?, 1, 1, 1)",
        {id * 100, id});
    // A pending row is a change still waiting to be sent. It has to go with its farm, or a later
    // sync would have something to push for a farm that is gone.
    f.sql(
        "INSERT INTO daily_farm_log_outbox (id, farm_server_id, log_date, payload_json, sync_status, local_version, "
        "created_at, updated_at, owner_user_id) VALUES (?, ?, 1, '{}', 'pending', 1, 1, 1, 1)",
        {"o" + std::to_string(id), id});
  }
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5", farm(5, "Chikondi Layers"));
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5/dashboard", json::object());
  f.app.go("/farms/5");
  f.app.waitForText("Overview");
  f.app.tester.tap(byText("Overview"));
  f.app.waitForText("Danger zone");
}

// Gives one entry per row, sorted, so a test can compare the whole list and would notice a
// duplicate as well as a loss.
std::vector<std::int64_t> cachedLogFarms(FarmDetailApp& f) {
  std::vector<std::int64_t> farms;
  for (auto& row : f.sql("SELECT farm_server_id FROM daily_farm_logs ORDER BY farm_server_id"))
    farms.push_back(row["farm_server_id"].get<std::int64_t>());
  return farms;
}

std::vector<std::int64_t> outboxFarms(FarmDetailApp& f) {
  std::vector<std::int64_t> farms;
  for (auto& row : f.sql("SELECT farm_server_id FROM daily_farm_log_outbox ORDER BY farm_server_id"))
    farms.push_back(row["farm_server_id"].get<std::int64_t>());
  return farms;
}

TEST(FarmDeletion, CancellingOrDismissingEitherDialogSendsNothing) {
  FarmDetailApp f("farmer");
  openOverview(f);
  for (const char* button : {"Delete farm", "Delete all records"}) {
    f.app.tester.tap(byText(button));
    f.settle();
    f.app.tester.tap(byText("Cancel"));
    f.settle();
    // The second round closes the dialog by going back. That must close the dialog alone, which
    // the location check at the end confirms.
    f.app.tester.tap(byText(button));
    f.settle();
    f.app.tester.back();
    f.settle();
  }
  // app.requestsTo takes the path without the /api/v1 prefix that the registered routes carry.
  EXPECT_EQ(f.app.requestsTo("DELETE", "/farmers/farms/5"), 0u);
  EXPECT_EQ(f.app.requestsTo("DELETE", "/farmers/farms/5/records"), 0u);
  EXPECT_EQ(f.app.router().location(), "/farms/5");
}

// Two clicks in one frame open one dialog, two on its confirm and a press of
// the page's button while the request runs send one delete.
TEST(FarmDeletion, EachDeletionRunsOnceForADoubleClickAndAPressWhileItRuns) {
  const std::pair<const char*, const char*> cases[] = {{"Delete farm", "/farmers/farms/5"},
                                                       {"Delete all records", "/farmers/farms/5/records"}};
  for (const auto& [button, path] : cases) {
    SCOPED_TRACE(button);
    FarmDetailApp f("farmer");
    openOverview(f);
    bool released = false;
    // The reply is held until released turns true, which keeps the deletion running for as long as
    // the test needs.
    f.app.server.on("DELETE", std::string("/api/v1") + path, [&](const testsupport::RecordedRequest&) {
      return Reply::json(json::object()).until([&] { return released; });
    });
    f.app.tester.tapTwice(byText(button));
    f.app.waitForText(std::string(button) + "?");
    // One Cancel button means that the double click opened a single dialog.
    EXPECT_EQ(f.app.tester.count(byText("Cancel")), 1);
    // The page's button and the dialog's confirm have the same text; last() picks the one in the
    // dialog.
    f.app.tester.tapTwice(byText(button).last());
    // The request must have arrived before the next tap, otherwise that tap would not fall within
    // the running deletion.
    f.app.waitUntil([&] { return f.app.requestsTo("DELETE", path) == 1; });
    f.app.tester.tapWhileBusy(byText(button));
    released = true;
    // Lets the held reply finish and gives a wrongly sent second request time to show up before
    // the count.
    f.settle();
    EXPECT_EQ(f.app.requestsTo("DELETE", path), 1u);
  }
}

TEST(FarmDeletion, DeletedFarmLeavesTheDeviceAndNeverReappearsInTheList) {
  FarmDetailApp f("farmer");
  openOverview(f);
  f.app.server.onJson("DELETE", "/api/v1/farmers/farms/5", json::object());
  bool stale = false;  // an answer from before the deletion
  // The handler reads stale at each call, so flipping the flag changes the answer without
  // registering the route again. The total follows the list, 1 or 2.
  f.app.server.on("GET", "/api/v1/farmers/farms", [&](const testsupport::RecordedRequest&) {
    json items = {farm(6, "Lakeside")};
    if (stale) items.push_back(farm(5, "Chikondi Layers"));
    return Reply::json({{"items", items}, {"total", items.size()}});
  });
  f.app.tester.tap(byText("Delete farm"));
  f.app.waitForText("Delete farm?");
  f.app.tester.tap(byText("Delete farm").last());
  f.app.waitForText("My Farms");
  f.app.waitForText("Lakeside");
  EXPECT_EQ(f.app.router().location(), "/farms");
  f.app.tester.expectNoText("Chikondi Layers");
  EXPECT_EQ(f.app.requestsTo("DELETE", "/farmers/farms/5"), 1u);
  // The braces make a list with the single element 6, not six elements.
  EXPECT_EQ(cachedLogFarms(f), std::vector<std::int64_t>{6});
  EXPECT_EQ(outboxFarms(f), std::vector<std::int64_t>{6});
  // A stale pull finds the tombstone and makes no new live row of it.
  stale = true;
  // Taken before the sync, so that the assertion below proves a new pull. Without one, the checks
  // on the tombstone would pass without having tested anything.
  const size_t asked = f.app.requestsTo("GET", "/farmers/farms");
  engine::runUntilComplete(f.app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full),
                           std::chrono::seconds(20));
  ASSERT_GT(f.app.requestsTo("GET", "/farmers/farms"), asked) << "the pass pulled the farms";
  stale = false;
  EXPECT_EQ(f.sql("SELECT id FROM farms WHERE server_id = 5 AND deleted_at IS NULL").size(), 0u);
  // Together with the line above: one row is left for farm 5 and it is not a live one, so the pull
  // neither revived the tombstone nor put a second row next to it.
  EXPECT_EQ(f.sql("SELECT id FROM farms WHERE server_id = 5").size(), 1u);
  EXPECT_EQ(f.app.requestsTo("DELETE", "/farmers/farms/5"), 1u) << "the tombstone is never pushed";
  f.app.go("/farms");
  f.app.waitForText("Lakeside");
  f.app.tester.expectNoText("Chikondi Layers");
}

TEST(FarmDeletion, DeletingAllRecordsClearsTheFarmsLogsAndOpensItAfresh) {
  FarmDetailApp f("farmer");
  openOverview(f);
  f.app.server.onJson("DELETE", "/api/v1/farmers/farms/5/records", json::object());
  f.app.tester.tap(byText("Delete all records"));
  f.app.waitForText("Delete all records?");
  f.app.tester.tap(byText("Delete all records").last());
  f.app.waitForText("All farm records deleted");
  f.app.waitForText("Farm Dashboard");
  EXPECT_EQ(f.app.router().location(), "/farms/5");
  // One request from opening the page and one from opening it again after the deletion.
  EXPECT_EQ(f.app.requestsTo("GET", "/farmers/farms/5"), 2u);
  EXPECT_EQ(cachedLogFarms(f), std::vector<std::int64_t>{6});
  EXPECT_EQ(outboxFarms(f), std::vector<std::int64_t>{6});
  // Here the farm's own row stays live; only its logs and waiting changes are removed.
  EXPECT_EQ(f.sql("SELECT id FROM farms WHERE server_id = 5 AND deleted_at IS NULL").size(), 1u);
}

TEST(FarmDeletion, AFailedDeletionSaysWhyAndChangesNothing) {
  for (const char* button : {"Delete farm", "Delete all records"}) {
    SCOPED_TRACE(button);
    FarmDetailApp f("farmer");
    openOverview(f);
    // Both routes fail, so the same set-up serves whichever button the loop is at.
    f.app.server.onJson("DELETE", "/api/v1/farmers/farms/5", {{"detail", "no"}}, 500);
    f.app.server.onJson("DELETE", "/api/v1/farmers/farms/5/records", {{"detail", "no"}}, 500);
    f.app.tester.tap(byText(button));
    f.settle();
    f.app.tester.tap(byText(button).last());
    f.app.tester.pumpUntil([&] { return f.app.tester.exists(engine::byTextContaining("Error: ")); });
    EXPECT_EQ(f.app.router().location(), "/farms/5");
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(cachedLogFarms(f), (std::vector<std::int64_t>{5, 6}));
    EXPECT_EQ(outboxFarms(f), (std::vector<std::int64_t>{5, 6}));
  }
}

}  // namespace
}  // namespace hub::farm_detail_test
