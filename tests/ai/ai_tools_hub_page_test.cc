// The tools hub and the pack settings page against the fake back end, over a
// local store of the test's own.

#include <gtest/gtest.h>

#include "core/ai/packs/ai_pack_manifest.h"
#include "core/routing/route_rows.h"
#include "features/ai/presentation/pages/ai_pack_settings_page.h"
#include "features/ai/presentation/widgets/ai_pack_tile.h"
#include "platform/crypto/sha256.h"
#include "tests/ai/ai_cache_fixture.h"
#include "tests/ai/ai_pack_fixture.h"

namespace hub::ai::testing {
namespace {

using engine::byText;
using platform::connectivity::LinkKind;
using testsupport::RecordedRequest;
using testsupport::Reply;

constexpr const char* kOffline = "You are offline. Connect to the internet so your farms can sync for AI Tools.";

class AiToolsHub : public AiCacheTest {
 protected:
  // The real clock: the session and the backfill's window follow it.
  void SetUp() override { now = DateTime::now(); }
  // Farms as the server lists them; the later `updated_at`, the earlier in the hub.
  void serveFarms(std::vector<std::pair<int, std::string>> farms) {
    json items = json::array();
    int updated = 1000;
    for (const auto& [id, name] : farms) items.push_back({{"id", id}, {"name", name}, {"updated_at", updated--}});
    app.server.onJson("GET", "/api/v1/farmers/farms", {{"items", items}, {"total", items.size()}});
  }
  void serveLogs(int farm, json logs) {
    app.server.on("GET", "/api/v1/farmers/farms/" + std::to_string(farm) + "/daily-logs",
                  [logs](const RecordedRequest&) {
                    return Reply::json({{"items", logs}, {"total", logs.size()}});
                  });
  }
  void serveManifest(json packs) { app.server.onJson("GET", "/api/v1/ai/packs/manifest", {{"packs", packs}}); }
  std::size_t logRequests(int farm) {
    return app.requestsTo("GET", "/farmers/farms/" + std::to_string(farm) + "/daily-logs");
  }
};

TEST_F(AiToolsHub, OnlineItCachesTheFarmsAndBackfillsTheChosenOne) {
  serveFarms({{4, "Hill farm"}, {9, "Vale farm"}});
  serveLogs(4, json::array({log(4, 1, 120), log(4, 2, 110)}));
  serveLogs(9, json::array());
  serveManifest(json::array());
  app.go("/ai-tools");
  app.waitForText("Core tools (offline)");
  EXPECT_EQ(logRequests(4), 1u);
  EXPECT_EQ(logRequests(9), 0u);
  EXPECT_TRUE(app.tester.exists(byText("Hill farm")));  // the drop-down of two farms
  EXPECT_TRUE(app.tester.exists(engine::byTextContaining("2 log days cached")));
  for (const char* tool : {"Insights", "Ask my farm", "Forecast", "Briefing", "Copilot", "Health scan"})
    EXPECT_TRUE(app.tester.exists(byText(tool))) << tool;
  EXPECT_FALSE(app.tester.exists(byText(kOffline)));
}

// The hub's read is its provider's: picking a farm reads that farm, and a
// refresh reads the farm shown again (also the first one, which the hub
// chose itself) and keeps it shown.
TEST_F(AiToolsHub, APickedFarmIsReadAndARefreshKeepsTheFarmShown) {
  serveFarms({{4, "Hill farm"}, {9, "Vale farm"}});
  serveLogs(4, json::array({log(4, 1, 120)}));
  serveLogs(9, json::array({log(9, 1, 120), log(9, 2, 110), log(9, 3, 100)}));
  serveManifest(json::array());
  app.go("/ai-tools");
  app.waitForText("Core tools (offline)");
  app.tester.pullToRefresh(byText("Core tools (offline)"));
  app.waitUntil([&] { return logRequests(4) == 2; });
  app.waitForText("Core tools (offline)");
  EXPECT_TRUE(app.tester.exists(byText("Hill farm")));

  app.tester.select(engine::byFieldLabel("Farm"), "Vale farm");
  app.waitUntil([&] { return app.tester.exists(engine::byTextContaining("3 log days cached")); });
  EXPECT_EQ(logRequests(9), 1u);
  app.tester.pullToRefresh(byText("Core tools (offline)"));
  app.waitUntil([&] { return logRequests(9) == 2; });
  app.waitUntil([&] { return app.tester.exists(engine::byTextContaining("3 log days cached")); });
  EXPECT_TRUE(app.tester.exists(byText("Vale farm")));
  EXPECT_EQ(logRequests(4), 2u);
}

TEST(AiToolsHubQuery, TheFarmComesFromTheQueryOrElseTheFirstLocalFarm) {
  struct Case {
    const char* location;
    int backfilled;
  };
  for (const Case& c : {Case{"/ai-tools?farmId=9", 9}, Case{"/ai-tools?farmId=x", 4}, Case{"/ai-tools", 4}}) {
    SCOPED_TRACE(c.location);
    testsupport::AppHarness fresh("farmer", {.localDatabase = true, .syncOnlyWhenAsked = true});
    json items = {{{"id", 4}, {"name", "Hill farm"}, {"updated_at", 900}}};
    fresh.server.onJson("GET", "/api/v1/farmers/farms", {{"items", items}, {"total", 1}});
    for (int farm : {4, 9})
      fresh.server.onJson("GET", "/api/v1/farmers/farms/" + std::to_string(farm) + "/daily-logs",
                          {{"items", json::array()}, {"total", 0}});
    fresh.server.onJson("GET", "/api/v1/ai/packs/manifest", {{"packs", json::array()}});
    fresh.go(c.location);
    fresh.waitForText("Core tools (offline)");
    EXPECT_EQ(fresh.requestsTo("GET", "/farmers/farms/" + std::to_string(c.backfilled) + "/daily-logs"), 1u);
    // One farm: no drop-down.
    EXPECT_FALSE(fresh.tester.exists(byText("Hill farm")));
  }
}

TEST_F(AiToolsHub, NoFarmsGivesItsOwnError) {
  serveFarms({});
  app.go("/ai-tools");
  app.waitForText(
      "No farms found for your account. Create a farm from the Farms tab, then open AI Tools again while online.");
}

// Offline over a cache the hub goes on from the local store (nothing is
// backfilled) with a note; over nothing cached the offline error stays.
TEST_F(AiToolsHub, OfflineItCarriesOnFromACacheAndOtherwiseSaysSo) {
  app.network().current = LinkKind::none;
  app.go("/ai-tools");
  app.waitForText(kOffline);
  EXPECT_FALSE(app.tester.exists(byText("Core tools (offline)")));

  app.network().current = LinkKind::wifi;
  serveFarms({{4, "Hill farm"}});
  serveLogs(4, json::array({log(4, 1, 120)}));
  serveManifest(json::array());
  app.tester.tap(byText("Try Again"));
  app.waitForText("Core tools (offline)");
  ASSERT_EQ(logRequests(4), 1u);

  app.network().current = LinkKind::none;
  app.go("/home");
  app.go("/ai-tools");
  app.waitForText("Core tools (offline)");
  EXPECT_TRUE(app.tester.exists(byText(kOffline)));
  EXPECT_EQ(logRequests(4), 1u);
}

// On the hub "Open" comes only with the installed health-vision and copilot
// packs; the built-in receipt pack gets none.
TEST_F(AiToolsHub, TheHubOpensOnlyTheToolPacks) {
  serveFarms({{4, "Hill farm"}});
  serveLogs(4, json::array());
  serveManifest({{{"pack_id", "receipt_ocr_v1"},
                  {"display_name", "Receipt scanner"},
                  {"description", "Reads receipts."},
                  {"version", "1.0.0"},
                  {"download_url", ""}},
                 {{"pack_id", "poultry_health_vision_v1"},
                  {"display_name", "Health scan basic"},
                  {"description", "Looks at bird photos."},
                  {"version", "1.0.0"},
                  {"download_url", ""}}});
  app.go("/ai-tools");
  app.waitForText("Health scan basic");
  ASSERT_EQ(app.tester.count(byText("Enable")), 2);
  app.tester.tap(byText("Enable"));
  app.waitForText("Receipt scanner ready for offline use");
  app.waitUntil([&] { return app.tester.count(byText("Enable")) == 1; });
  EXPECT_FALSE(app.tester.exists(byText("Open")));
  app.tester.tap(byText("Enable"));
  app.waitForText("Health scan basic ready for offline use");
  app.waitUntil([&] { return app.tester.count(byText("Remove")) == 2; });
  EXPECT_EQ(app.tester.count(byText("Open")), 1);
}

// The copilot and voice packs are of no use on this desktop (their tools
// need a phone): no download is offered, and the tile says why.
TEST_F(AiToolsHub, PhoneOnlyPacksSayWhyAndOfferNoDownload) {
  serveFarms({{4, "Hill farm"}});
  serveLogs(4, json::array());
  auto pack = [&](const char* id, const char* name) {
    return json{{"pack_id", id},
                {"display_name", name},
                {"description", "d"},
                {"version", "1.0.0"},
                {"download_url", "https://packs.example.test/" + std::string(id) + ".bin"},
                {"size_bytes", 75'000'000}};
  };
  serveManifest({pack("copilot_llm_v1", "Farm copilot"), pack("voice_to_log_v1", "Voice-to-log"),
                 pack("poultry_health_vision_v2", "Health scan enhanced")});
  app.go("/ai-tools");
  app.waitForText("Health scan enhanced");
  EXPECT_EQ(app.tester.count(byText("Needs a phone")), 2);
  EXPECT_TRUE(
      app.tester.exists(byText("Farm copilot chat runs on Android and iPhone; on this device use Ask my farm.")));
  EXPECT_TRUE(app.tester.exists(byText("Voice logging runs on Android and iPhone.")));
  EXPECT_EQ(app.tester.count(byText("Download")), 1);  // the enhanced health scan only
}

// A download runs with its button busy (two clicks in one frame and a press
// while it runs start one download), then fails its digest: the failure's
// text shows and "Download" can be pressed again.
TEST_F(AiToolsHub, AFailedInstallSaysWhyAndOffersTheDownloadAgain) {
  serveFarms({{4, "Hill farm"}});
  serveLogs(4, json::array());
  bool released = false;
  app.server.on("GET", "/packs/vision.tflite", [&](const RecordedRequest&) {
    return Reply::bytes(std::string(200'000, 'w')).until([&] { return released; });
  });
  serveManifest({{{"pack_id", "poultry_health_vision_v2"},
                  {"display_name", "Health scan enhanced"},
                  {"description", "d"},
                  {"version", "2.0.0"},
                  {"download_url", app.server.baseUrl() + "/packs/vision.tflite"},
                  {"checksum_sha256", platform::sha256Hex("other bytes")},
                  {"size_bytes", 200'000}}});
  app.go("/ai-tools");
  app.waitForText("Health scan enhanced");
  app.tester.tapTwice(byText("Download"));
  // At once, before the manager has written or received anything.
  EXPECT_FALSE(app.tester.isEnabled(byText("Download")));
  app.waitUntil([&] { return app.server.requestsTo("GET", "/packs/vision.tflite").size() >= 1; });
  // The body is held; the label turns "Downloading…" once the manager's
  // state says so, which may come before or after this press.
  app.tester.tapWhileBusy(app.tester.exists(byText("Download")) ? byText("Download") : byText("Downloading…"));
  released = true;
  app.waitForText(formatPackDownloadError(
      std::make_exception_ptr(AIPackError("Checksum mismatch for poultry_health_vision_v2")), "Health scan enhanced"));
  app.waitFor("Download");
  EXPECT_TRUE(app.tester.isEnabled(byText("Download")));
  EXPECT_FALSE(app.tester.exists(byText("Health scan enhanced ready for offline use")));
  EXPECT_EQ(app.server.requestsTo("GET", "/packs/vision.tflite").size(), 1u);
  // A failed pack can be removed with whatever it left behind.
  EXPECT_TRUE(app.tester.exists(byText("Remove")));
}

TEST_F(AiToolsHub, InsightsReadOnlyTheCacheAndAFailingReadOffersRetry) {
  serveFarms({{4, "Hill farm"}});
  serveLogs(4, json::array());
  serveManifest(json::array());
  app.go("/ai-tools/farms/4/insights");
  app.waitForText("No insights yet");
  EXPECT_TRUE(app.tester.exists(byText("0 log days cached · Not synced yet · Offline ready")));

  app.sql("ALTER TABLE daily_farm_logs RENAME TO daily_farm_logs_gone");
  app.go("/ai-tools/farms/9/insights");
  app.waitForText("Try Again");
  app.sql("ALTER TABLE daily_farm_logs_gone RENAME TO daily_farm_logs");
  app.tester.tap(byText("Try Again"));
  app.waitForText("No insights yet");
}

TEST_F(AiToolsHub, TheBriefingOfAnEmptyCacheCountsTheMissedWeek) {
  serveFarms({{4, "Hill farm"}});
  serveLogs(4, json::array());
  serveManifest(json::array());
  app.go("/ai-tools/farms/4/briefing");
  app.waitForText("7 days without logs in the last week — streak at risk.");
  EXPECT_TRUE(app.tester.exists(byText("No log found for yesterday — consider logging today.")));
}

TEST(AiPackTileText, SizesUseDecimalUnits) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  for (const Case& c : {Case{113'573, "114 KB"}, Case{999'999, "1000 KB"}, Case{999'999'999, "1000 MB"},
                        Case{1'000'000'000, "1.0 GB"}, Case{75'000'000, "75 MB"}, Case{0, "0 KB"}})
    EXPECT_EQ(formatPackBytes(c.bytes), c.text) << c.bytes;
}

class AiPackScreens : public AiPackTest {
 protected:
  void showPacks() {
    routing::RouteRows rows;
    rows.push_back(platform::route("/packs", [](engine::BuildContext&, const platform::RouteState&) {
      return engine::make<AiPackSettingsPage>();
    }));
    app.showRoutes(std::move(rows), "/packs");
  }
  json visionPack(const std::string& bytes, int status = 200) {
    serve("/packs/poultry_health_vision_v2.tar.bz2", bytes, status);
    return {{"pack_id", "poultry_health_vision_v2"},
            {"display_name", "Health scan enhanced"},
            {"description", "Looks at bird photos <b>closely</b>."},
            {"version", "1.0.0"},
            {"download_url", url("/packs/poultry_health_vision_v2.tar.bz2")},
            {"checksum_sha256", platform::sha256Hex(bytes)},
            {"size_bytes", 113'573}};
  }
  json receiptPack() {
    return {{"pack_id", "receipt_ocr_v1"},
            {"display_name", "Receipt scanner"},
            {"description", "Reads receipts."},
            {"version", "1.0.0"},
            {"download_url", ""},
            {"size_bytes", 2'000'000}};
  }
};

TEST_F(AiPackScreens, AnInstallEndsInItsMessageAndABuiltInPackIsEnabledAtOnce) {
  const std::string pack = modelArchive();
  app.server.onJson("GET", "/api/v1/ai/packs/manifest", {{"packs", {visionPack(pack), receiptPack()}}});
  showPacks();
  app.waitForText("Health scan enhanced");
  // Descriptions are plain text, markup and all.
  EXPECT_TRUE(app.tester.exists(byText("Looks at bird photos <b>closely</b>.")));
  EXPECT_TRUE(app.tester.exists(byText("114 KB · v1.0.0")));
  app.tester.tap(byText("Download"));
  app.waitForText("Health scan enhanced ready for offline use");
  app.waitForText("Installed");
  EXPECT_EQ(row("poultry_health_vision_v2")["status"], "installed");

  // Enable records the built-in pack at once; no "Open" on this page.
  app.tester.tap(byText("Enable"));
  app.waitUntil([&] { return app.tester.count(byText("Remove")) == 2; });
  EXPECT_FALSE(app.tester.exists(byText("Open")));
  EXPECT_EQ(row("receipt_ocr_v1")["status"], "installed");
}

TEST_F(AiPackScreens, AFailedDownloadShowsItsTextAndDownloadAgain) {
  app.server.onJson("GET", "/api/v1/ai/packs/manifest", {{"packs", {visionPack("broken", 500)}}});
  showPacks();
  app.waitForText("Download");
  app.tester.tap(byText("Download"));
  app.waitForText(
      "Health scan enhanced: GET /packs/poultry_health_vision_v2.tar.bz2: bad status 500 (Internal Server Error)");
  EXPECT_EQ(row("poultry_health_vision_v2")["status"], "error");
  // The page reads the failed row back from the local store after the
  // message shows; on a loaded machine that read can come a moment later.
  app.waitFor("Download");
  EXPECT_TRUE(app.tester.isEnabled(byText("Download")));
  EXPECT_FALSE(app.tester.exists(byText("Health scan enhanced ready for offline use")));
}

}  // namespace
}  // namespace hub::ai::testing
