// Passes against the fake back end on a real local database.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "features/chat/data/message_local_repository.h"
#include "features/collaboration/data/collaboration_hatch_local_repository.h"
#include "features/collaboration/data/collaboration_local_repository.h"
#include "features/crm/data/crm_activity_local_repository.h"
#include "features/crm/data/crm_lead_local_repository.h"
#include "features/knowledge/data/knowledge_request_local_repository.h"
#include "features/market_intelligence/data/price_board_cache_repository.h"
#include "features/marketplace/data/product_local_repository.h"
#include "tests/offline/sync_end_to_end_fixture.h"

namespace hub::offline {
namespace {

using namespace testing;

TEST_F(SyncEndToEnd, AnOfflineLogIsPushedOnceTwoSecondsAfterTheNetworkReturns) {
  service->initialize();
  const std::string id = saveOffline(3);
  clock.advance(Millis(0));
  finishPass();
  EXPECT_EQ(posts(), 0u);  // offline: nothing sent
  checker->report(LinkKind::wifi);
  clock.advance(Millis(1'999));
  EXPECT_EQ(service->state(), SyncState::idle);
  clock.advance(Millis(1));
  finishPass();
  ASSERT_EQ(posts(), 1u);
  EXPECT_EQ(server.requestsTo("POST", "/api/v1/farmers/farms/12/daily-logs")[0].headers.get("Idempotency-Key"), id);
  EXPECT_EQ(status(id), "synced");
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM daily_farm_logs WHERE server_id = 500")[0]["n"], 1);
  clock.advance(Millis(300'000));
  finishPass();
  EXPECT_EQ(posts(), 1u);
}

TEST_F(SyncEndToEnd, AnOutageLeavesEveryRowQueuedAndALaterPassDeliversThem) {
  checker->current = LinkKind::wifi;
  const std::string a = saveOffline(1), b = saveOffline(2);
  server.failNext(2, 503);
  EXPECT_EQ(runUntilComplete(service->syncAll(SyncScope::pushOnly)), SyncOutcome::completed);
  EXPECT_EQ(status(a), "pending");
  EXPECT_EQ(status(b), "pending");
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_logs")[0]["n"], 2);
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(status(a), "synced");
  EXPECT_EQ(status(b), "synced");
}

// Only integer ids go into a path: a stored farm id that is text (here one
// that would steer the request to another farm) is refused before any request.
TEST_F(SyncEndToEnd, AnOutboxRowWhoseFarmIdIsNoIntegerIsRefusedBeforeAnyRequest) {
  checker->current = LinkKind::wifi;
  const std::string id = saveOffline(4);
  sql("UPDATE daily_farm_log_outbox SET farm_server_id = '12/../7' WHERE id = ?", {id});
  EXPECT_EQ(runUntilComplete(service->syncAll(SyncScope::pushOnly)), SyncOutcome::completed);
  EXPECT_TRUE(server.requestsTo("POST", "/api/v1/farmers/farms/7/daily-logs").empty());
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(status(id), "error");
}

// Rows are marked "syncing" a chunk at a time; the ones a stopped pass never
// sent go back to what they were, so the next pass sends them without first
// looking them up.
TEST_F(SyncEndToEnd, RowsAPassStoppedBeforeSendingAreNotLeftSyncing) {
  checker->current = LinkKind::wifi;
  bool signedIn = true;
  SyncServiceOptions o = options();
  o.isSignedIn = [&signedIn] { return signedIn; };
  SyncService stopping(std::move(o));
  const std::string a = saveOffline(1), b = saveOffline(2), c = saveOffline(3);
  bool first = true;
  server.on("POST", "/api/v1/farmers/farms/:farm/daily-logs", [&](const RecordedRequest& r) {
    if (std::exchange(first, false)) signedIn = false;  // the session ends while the first upload is away
    json body = r.json();
    body["id"] = nextId++;
    return Reply::json(body);
  });
  runUntilComplete(stopping.syncAll(SyncScope::pushOnly));
  EXPECT_EQ(posts(), 1u);
  EXPECT_EQ(status(a), "synced");
  EXPECT_EQ(status(b), "pending");
  EXPECT_EQ(status(c), "pending");

  signedIn = true;
  runUntilComplete(stopping.syncAll(SyncScope::pushOnly));
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/farmers/farms/12/daily-logs").size(), 0u);
  EXPECT_EQ(status(b), "synced");
  EXPECT_EQ(status(c), "synced");
}

TEST_F(SyncEndToEnd, AnEditWhileTheUploadIsAwayIsNotLost) {
  checker->current = LinkKind::wifi;
  const std::string id = saveOffline(4);
  server.on("POST", "/api/v1/farmers/farms/:farm/daily-logs", [](const RecordedRequest& r) {
    return Reply::json({{"id", 900}}).after(std::chrono::milliseconds(300));
  });
  auto pass = service->syncAll(SyncScope::pushOnly);
  engine::iterateUntil([&] { return status(id) == "syncing"; });
  runUntilComplete(dailyFarmLogOutboxRepository().update(12, std::nullopt, id, platform::DateTime::local(2026, 12, 4),
                                                         {{"eggs_collected", 99}}));
  runUntilComplete(pass);
  auto row = sql("SELECT sync_status, server_id, payload_json FROM daily_farm_log_outbox WHERE id = ?", {id})[0];
  EXPECT_EQ(row["sync_status"], "modified");
  EXPECT_EQ(row["server_id"], 900);  // the next pass updates instead of creating again
  EXPECT_EQ(json::parse(row["payload_json"].get<std::string>())["eggs_collected"], 99);
}

TEST_F(SyncEndToEnd, ARowLeftSyncingIsLookedUpBeforeItIsSentAgain) {
  checker->current = LinkKind::wifi;
  const std::string id = saveOffline(5);
  sql("UPDATE daily_farm_log_outbox SET sync_status = 'syncing' WHERE id = ?", {id});
  server.on("GET", "/api/v1/farmers/farms/:farm/daily-logs", [](const RecordedRequest&) {
    // Its own create: the day, the group and the figures of the row.
    return Reply::json(
        {{"items", {{{"id", 77}, {"log_date", "2026-12-05"}, {"group_id", nullptr}, {"eggs_collected", 5}}}},
         {"total", 1}});
  });
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(status(id), "synced");
  EXPECT_EQ(sql("SELECT server_id FROM daily_farm_log_outbox WHERE id = ?", {id})[0]["server_id"], 77);
}

// A lookup whose answer is no list, or a list that never ends, has not
// shown that the server lacks the log: the create waits for a lookup that
// answers, and is adopted then, never sent a second time.
TEST_F(SyncEndToEnd, ALookupThatFindsNoListSendsNothingAgain) {
  checker->current = LinkKind::wifi;
  const std::string id = saveOffline(5);
  sql("UPDATE daily_farm_log_outbox SET sync_status = 'syncing' WHERE id = ?", {id});
  const std::string lookups = "/api/v1/farmers/farms/12/daily-logs";
  const std::pair<const char*, Reply> answers[] = {
      {"HTML page", Reply::bytes("<html><body>Sign in to the Wi-Fi</body></html>", "text/html")},
      {"items not a list", Reply::json({{"items", {{"id", 1}}}, {"total", 1}})},
      {"endless list", Reply::json({{"items", std::vector<json>(100, {{"id", 1}, {"log_date", "2026-12-06"}})},
                                    {"total", 1'000'000'000}})},
  };
  for (const auto& [name, reply] : answers) {
    SCOPED_TRACE(name);
    server.clearRequests();
    server.on("GET", "/api/v1/farmers/farms/:farm/daily-logs", [reply](const RecordedRequest&) { return reply; });
    runUntilComplete(service->syncAll(SyncScope::pushOnly));
    EXPECT_EQ(posts(), 0u);
    EXPECT_NE(status(id), "synced");
    EXPECT_GE(server.requestsTo("GET", lookups).size(), 1u);
    EXPECT_LE(server.requestsTo("GET", lookups).size(), 100u);
  }
  server.onJson("GET", "/api/v1/farmers/farms/:farm/daily-logs",
                {{"items", {{{"id", 77}, {"log_date", "2026-12-05"}, {"group_id", nullptr}}}}, {"total", 1}});
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(status(id), "synced");
}

}  // namespace
}  // namespace hub::offline

#include "core/offline/conflict_resolution.h"
#include "features/farms/data/farm_local_repository.h"

namespace hub::offline {
namespace {

class PullEndToEnd : public SyncEndToEnd {
 protected:
  std::string localFarm(const std::string& status, std::int64_t serverId, std::int64_t updatedAt) {
    LocalFarm farm;
    farm.name = "Local name";
    farm.serverId = serverId;
    auto made = runUntilComplete(FarmLocalRepository().createLocal(farm));
    sql("UPDATE farms SET sync_status = ?, updated_at = ? WHERE id = ?", {status, updatedAt, made.id});
    return made.id;
  }
  json farm(const std::string& id) { return sql("SELECT * FROM farms WHERE id = ?", {id})[0]; }
};

TEST_F(PullEndToEnd, AnOlderLocalEditBecomesAConflictThatEitherChoiceSettles) {
  checker->current = LinkKind::wifi;
  const std::string id = localFarm("modified", 40, 1'000);
  server.onJson("GET", "/api/v1/farmers/farms",
                {{"items", {{{"id", 40}, {"name", "Server name"}, {"updated_at", 5'000}, {"version", 3}}}}});
  server.onJson("PUT", "/api/v1/farmers/farms/40", {{"id", 40}}, 503);  // the edit cannot go up yet
  runUntilComplete(service->syncAll(SyncScope::full));
  json row = farm(id);
  EXPECT_EQ(row["sync_status"], "conflict");
  EXPECT_EQ(row["name"], "Local name");
  EXPECT_EQ(json::parse(row["conflict_data"].get<std::string>())["name"], "Server name");

  auto db = LocalDatabase::databaseIfReady();
  runUntilComplete(useServerVersion(db, "farms", id, serverVersionOf(row["conflict_data"])));
  EXPECT_EQ(farm(id)["name"], "Server name");
  EXPECT_EQ(farm(id)["sync_status"], "synced");

  // The other choice: the local version goes up with the next pass.
  sql("UPDATE farms SET sync_status = 'conflict', conflict_data = '{}' WHERE id = ?", {id});
  runUntilComplete(keepLocalVersion(db, "farms", id));
  server.onJson("PUT", "/api/v1/farmers/farms/40", {{"id", 40}});
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(farm(id)["sync_status"], "synced");
  EXPECT_EQ(server.requestsTo("PUT", "/api/v1/farmers/farms/40").back().json()["name"], "Server name");
}

TEST_F(PullEndToEnd, AFarmWithTwoHundredFiftyLogsIsReadInPages) {
  checker->current = LinkKind::wifi;
  localFarm("synced", 12, 1'000);
  server.onJson("GET", "/api/v1/farmers/farms", {{"items", json::array()}});
  server.on("GET", "/api/v1/farmers/farms/:farm/daily-logs", [](const RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    json items = json::array();
    for (int i = (page - 1) * 100; i < std::min(page * 100, 250); ++i)
      items.push_back({{"id", 1000 + i}, {"farm_id", 12}, {"log_date", "2026-08-01"}});
    return Reply::json({{"items", items}, {"total", 250}});
  });
  runUntilComplete(service->syncAll(SyncScope::full));
  auto gets = server.requestsTo("GET", "/api/v1/farmers/farms/12/daily-logs");
  ASSERT_EQ(gets.size(), 3u);
  EXPECT_TRUE(gets[0].queryParam("start_date").has_value());
  EXPECT_EQ(gets[2].queryParam("page"), "3");
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM daily_farm_logs")[0]["n"], 250);

  // The next pull asks for changes since the start of this one, less the margin.
  runUntilComplete(service->syncAll(SyncScope::full));
  gets = server.requestsTo("GET", "/api/v1/farmers/farms/12/daily-logs");
  EXPECT_FALSE(gets[3].queryParam("start_date").has_value());
  EXPECT_TRUE(gets[3].queryParam("updated_since").has_value());
}

// Each farm's daily logs keep their own mark: a farm whose pull failed asks
// again from its old mark, while the other farm's mark moves on.
TEST_F(PullEndToEnd, AFarmWhoseDailyLogPullFailedKeepsItsOldMark) {
  checker->current = LinkKind::wifi;
  localFarm("synced", 12, 1'000);
  localFarm("synced", 13, 1'000);
  server.onJson("GET", "/api/v1/farmers/farms", {{"items", json::array()}});
  bool farm13Fails = false;
  server.on("GET", "/api/v1/farmers/farms/:farm/daily-logs", [&](const RecordedRequest& r) {
    if (r.param("farm") == "13" && farm13Fails) return Reply::withStatus(500);
    return Reply::json({{"items", json::array()}, {"total", 0}});
  });
  auto mark = [&](const char* farm) {
    return sql("SELECT last_sync_at FROM sync_metadata WHERE entity_type = ?",
               {std::string("daily_farm_logs:") + farm})[0]["last_sync_at"]
        .get<std::int64_t>();
  };
  runUntilComplete(service->syncAll(SyncScope::full));
  const std::int64_t first12 = mark("12"), first13 = mark("13");

  clock.setNow(clock.now() + Millis(3'600'000));
  farm13Fails = true;
  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(mark("12"), first12 + 3'600'000);
  EXPECT_EQ(mark("13"), first13);

  farm13Fails = false;
  runUntilComplete(service->syncAll(SyncScope::full));
  const auto asked13 =
      server.requestsTo("GET", "/api/v1/farmers/farms/13/daily-logs").back().queryParam("updated_since");
  const auto asked12 =
      server.requestsTo("GET", "/api/v1/farmers/farms/12/daily-logs").back().queryParam("updated_since");
  ASSERT_TRUE(asked13 && asked12);
  EXPECT_LT(*asked13, *asked12);  // ISO texts of one form order as their times
}

// Farms come in pages until "total"; a page that fails keeps the pages
// before it, and the mark stays until a pull has read every page.
TEST_F(PullEndToEnd, AnEntityIsReadInPagesAndAFailedPageKeepsThoseBeforeIt) {
  checker->current = LinkKind::wifi;
  bool thirdPageFails = true;
  server.on("GET", "/api/v1/farmers/farms", [&](const RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    if (page == 3 && thirdPageFails) return Reply::dropped();
    json items = json::array();
    for (int i = (page - 1) * 2; i < std::min(page * 2, 5); ++i)
      items.push_back({{"id", 300 + i}, {"name", "Farm " + std::to_string(i)}, {"updated_at", 2'000 + i}});
    return Reply::json({{"items", items}, {"total", 5}});
  });
  auto farmCount = [&] { return sql("SELECT COUNT(*) AS n FROM farms WHERE owner_user_id = 7")[0]["n"].get<int>(); };

  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(farmCount(), 4);
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_logs WHERE entity_type = 'farms'")[0]["n"], 1);
  const size_t firstPull = server.requestsTo("GET", "/api/v1/farmers/farms").size();

  thirdPageFails = false;
  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(farmCount(), 5);
  auto gets = server.requestsTo("GET", "/api/v1/farmers/farms");
  ASSERT_EQ(gets.size(), firstPull + 3);
  EXPECT_FALSE(gets[firstPull].queryParam("updated_since")) << "a failed pull leaves the mark";
  EXPECT_EQ(gets[firstPull + 1].queryParam("page_size"), "2");
  EXPECT_EQ(gets.back().queryParam("page"), "3");

  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_TRUE(server.requestsTo("GET", "/api/v1/farmers/farms").back().queryParam("updated_since"));
}

TEST_F(PullEndToEnd, AFullPassRefreshesThePriceBoardAndTheLeads) {
  checker->current = LinkKind::wifi;
  server.onJson("GET", "/api/v1/farmers/farms", {{"items", json::array()}});
  server.onJson("GET", "/api/v1/marketplace/products", {{"items", json::array()}});
  server.onJson("GET", "/api/v1/market-intelligence/price-board",
                {{"items", {{{"id", 3}, {"price_per_unit", 4.25}, {"region", "Lilongwe"}, {"unit", "tray"}}}}});
  server.onJson(
      "GET", "/api/v1/crm/leads",
      {{"items", {{{"id", 81}, {"name", "Kuku Ltd"}, {"updated_at", "2026-12-01T08:00:00Z"}}}}, {"total", 1}});
  runUntilComplete(service->syncAll(SyncScope::full));

  auto board = runUntilComplete(PriceBoardCacheRepository().getAll());
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].serverId, 3);
  EXPECT_EQ(board[0].region, "Lilongwe");
  auto lead = runUntilComplete(crmLeadLocalRepository().getById(81));
  ASSERT_TRUE(lead);
  EXPECT_EQ((*lead)["name"], "Kuku Ltd");
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/market-intelligence/price-board")[0].queryParam("page_size"), "50");
  EXPECT_FALSE(server.requestsTo("GET", "/api/v1/crm/leads")[0].queryParam("updated_since"));

  // An answer the board cannot take keeps the old board; the next lead pull
  // asks only for changes.
  server.onJson("GET", "/api/v1/market-intelligence/price-board", {{"detail", "busy"}});
  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(runUntilComplete(PriceBoardCacheRepository().getAll()).size(), 1u);
  EXPECT_TRUE(server.requestsTo("GET", "/api/v1/crm/leads")[1].queryParam("updated_since"));
  // The page route of the board is never asked for data.
  EXPECT_TRUE(server.requestsTo("GET", "/api/v1/market-intelligence/prices").empty());

  // A refresh that keeps failing is logged once, not once a pass; after a
  // success the next failure is news again.
  const auto boardLogs = [&] {
    return sql("SELECT COUNT(*) AS n FROM sync_logs WHERE entity_type = 'price_board_cache'")[0]["n"].get<int>();
  };
  EXPECT_EQ(boardLogs(), 1);
  clock.setNow(clock.now() + Millis(600'000));
  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(boardLogs(), 1);
  server.onJson("GET", "/api/v1/market-intelligence/price-board", {{"items", json::array()}});
  clock.setNow(clock.now() + Millis(600'000));
  runUntilComplete(service->syncAll(SyncScope::full));
  server.onJson("GET", "/api/v1/market-intelligence/price-board", {{"detail", "busy"}}, 503);
  clock.setNow(clock.now() + Millis(600'000));
  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(boardLogs(), 2);
}

// Every kind of offline row reaches its endpoint once, with its body, and
// comes back "synced" with the server's id.
class PushEndToEnd : public SyncEndToEnd {
 protected:
  // Creates answer with the body and a new id.
  void creates(const std::string& path) {
    server.on("POST", "/api/v1" + path, [this](const RecordedRequest& r) {
      json body = r.json();
      body["id"] = nextId++;
      return Reply::json(body);
    });
  }
  json row(const std::string& table, const std::string& id) {
    return sql("SELECT * FROM " + table + " WHERE id = ?", {id})[0];
  }
  size_t sent(const std::string& method, const std::string& path) const {
    return server.requestsTo(method, "/api/v1" + path).size();
  }
};

TEST_F(PushEndToEnd, ProductsMessagesQuestionsCollaborationsAndCrmGoUpOnce) {
  checker->current = LinkKind::wifi;
  for (const char* path : {"/marketplace/products", "/chat/rooms/9/messages", "/knowledge/requests",
                           "/collaborations/77/hatch-records", "/crm/leads", "/crm/leads/:lead/activities"})
    creates(path);
  server.on("POST", "/api/v1/collaborations/", [this](const RecordedRequest& r) {
    json body = r.json();
    body["id"] = nextId++;
    return Reply::json(body);
  });

  const auto product = runUntilComplete(
      ProductLocalRepository().createProduct("Eggs", "Tray of 30", *DecimalAmount::parse("4.5"), 20, "tray", 1, 12));
  const auto message = runUntilComplete(chat::MessageLocalRepository().createMessage("Hello", "text", 9, 7));
  const auto question = runUntilComplete(knowledgeRequestLocalRepository().createFromPayload(
      {{"title", "Pale yolks"}, {"problem_description", "Since Monday"}, {"category", "egg_production"}}));
  const auto collaboration =
      runUntilComplete(CollaborationLocalRepository().createCollaboration("", "Hatchery", "Share chicks"));
  const auto hatch = runUntilComplete(CollaborationHatchLocalRepository().createHatch(140, 77, "Good batch"));
  const json lead =
      runUntilComplete(crmLeadLocalRepository().createLocal({{"name", "Chikondi"}, {"contact_phone", "0999"}}));
  const json activity = runUntilComplete(
      crmActivityLocalRepository().createLocal({{"summary", "Called"}}, lead["id"].get<std::string>()));

  runUntilComplete(service->syncAll(SyncScope::pushOnly));

  struct Expect {
    const char* table;
    std::string id;
    const char* path;
    const char* key;
    json value;
  } const expected[] = {
      {"products", product.id, "/marketplace/products", "name", "Eggs"},
      {"messages", message.id, "/chat/rooms/9/messages", "content", "Hello"},
      {"knowledge_requests", question.id, "/knowledge/requests", "problem_description", "Since Monday"},
      {"collaborations", collaboration.id, "/collaborations/", "currency", "MWK"},
      {"collaboration_hatch_records", hatch.id, "/collaborations/77/hatch-records", "chicks_hatched", 140},
      {"crm_leads", lead["id"], "/crm/leads", "name", "Chikondi"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.table);
    auto posts = server.requestsTo("POST", std::string("/api/v1") + e.path);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json()[e.key], e.value);
    EXPECT_EQ(posts[0].headers.get("Idempotency-Key").value_or(""), e.id);
    const json stored = row(e.table, e.id);
    EXPECT_EQ(stored["sync_status"], "synced");
    EXPECT_FALSE(stored["server_id"].is_null());
  }
  EXPECT_EQ(row("messages", message.id)["delivery_status"], "sent");
  // The activity waited for its lead, created earlier in the same pass.
  const json leadServerId = row("crm_leads", lead["id"])["server_id"];
  auto activityPosts = server.requestsTo("POST", "/api/v1/crm/leads/" + leadServerId.dump() + "/activities");
  ASSERT_EQ(activityPosts.size(), 1u);
  EXPECT_EQ(activityPosts[0].json()["summary"], "Called");
  EXPECT_EQ(row("crm_activities", activity["id"])["sync_status"], "synced");

  // Nothing goes up twice; an edit after the upload is an update.
  server.clearRequests();
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_TRUE(server.requests().empty());

  server.onJson("PUT", "/api/v1/marketplace/products/:id", {{"ok", true}});
  server.onJson("PATCH", "/api/v1/collaborations/:id", {{"ok", true}});
  server.onJson("PUT", "/api/v1/crm/leads/:id", {{"id", 1}});
  sql("UPDATE products SET sync_status = 'modified', name = 'Big eggs' WHERE id = ?", {product.id});
  sql("UPDATE collaborations SET sync_status = 'modified', name = 'Hatchery 2' WHERE id = ?", {collaboration.id});
  runUntilComplete(crmLeadLocalRepository().updateLocal(lead["id"], {{"stage", "contacted"}}));
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  const json productServerId = row("products", product.id)["server_id"];
  auto puts = server.requestsTo("PUT", "/api/v1/marketplace/products/" + productServerId.dump());
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].json()["name"], "Big eggs");
  const json collaborationServerId = row("collaborations", collaboration.id)["server_id"];
  EXPECT_EQ(server.requestsTo("PATCH", "/api/v1/collaborations/" + collaborationServerId.dump()).size(), 1u);
  auto leadPuts = server.requestsTo("PUT", "/api/v1/crm/leads/" + leadServerId.dump());
  ASSERT_EQ(leadPuts.size(), 1u);
  EXPECT_EQ(leadPuts[0].json()["stage"], "contacted");
  EXPECT_EQ(server.requests().size(), 3u);
  for (const char* table : {"products", "collaborations", "crm_leads"})
    EXPECT_EQ(sql(std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE sync_status != 'synced'")[0]["n"], 0)
        << table;
}

// The app may run twice on one profile (two windows, two processes). Two
// passes at once on one database would each send the rows they took as
// "pending": with the first pass's create still at the server, a second
// pass looks up and adopts that row, sends the next one, and the first
// pass, which took that one too, sends it again. A second service's pass
// waits for the first to end instead.
engine::Task<void> syncInto(SyncService& service, std::optional<SyncOutcome>& outcome) {
  auto pass = service.syncAll(SyncScope::pushOnly);
  outcome = co_await pass;
}

TEST_F(PushEndToEnd, APassOfAnotherServiceOnTheSameDatabaseWaitsForTheRunningOne) {
  checker->current = LinkKind::wifi;
  const std::string logs = "/api/v1/farmers/farms/12/daily-logs", products = "/api/v1/marketplace/products";
  std::map<std::string, std::vector<json>> stored;  // what the server made, per path
  SyncService second(options());
  std::optional<SyncOutcome> secondOutcome;
  std::string gated;  // the path whose first create holds its answer until the second pass ended
  const auto creating = [&](const std::string& path) {
    return [&, path](const RecordedRequest& r) {
      json record = r.json();
      record["id"] = nextId++;
      if (path == logs) record["farm_id"] = 12;
      stored[path].push_back(record);
      Reply reply = Reply::json(record);
      if (path == gated && stored[path].size() == 1) {
        engine::detach(syncInto(second, secondOutcome));
        reply.until([&] { return secondOutcome.has_value(); });
      }
      return reply;
    };
  };
  const auto listing = [&](const std::string& path) {
    return [&, path](const RecordedRequest&) {
      return Reply::json({{"items", stored[path]}, {"total", stored[path].size()}});
    };
  };
  for (const auto& path : {logs, products}) {
    server.on("POST", path, creating(path));
    server.on("GET", path, listing(path));
  }

  // The second pass starts while the first one's first log, then its first
  // product, is at the server.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "daily logs" : "products");
    gated = round == 0 ? logs : products;
    stored.clear();
    secondOutcome.reset();
    for (int day : {10 * round + 1, 10 * round + 2})
      runUntilComplete(dailyFarmLogOutboxRepository().create(
          12, std::nullopt, platform::DateTime::local(2026, 12, day),
          {{"log_date", (day < 10 ? "2026-12-0" : "2026-12-") + std::to_string(day)}, {"eggs_collected", day}}));
    for (const char* name : {"Eggs", "Hens"})
      runUntilComplete(ProductLocalRepository().createProduct(name + std::to_string(round), "",
                                                              *DecimalAmount::parse("4.5"), 20, "tray", 1, 12));

    EXPECT_EQ(runUntilComplete(service->syncAll(SyncScope::pushOnly)), SyncOutcome::completed);
    engine::iterateUntil([&] { return secondOutcome.has_value(); });
    EXPECT_EQ(secondOutcome, SyncOutcome::alreadyRunning);
    EXPECT_EQ(stored[logs].size(), 2u);
    EXPECT_EQ(stored[products].size(), 2u);
    for (const char* table : {"daily_farm_log_outbox", "products"})
      EXPECT_EQ(sql(std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE sync_status != 'synced'")[0]["n"], 0)
          << table;
    // Once the first pass has ended, the second service runs its own.
    EXPECT_EQ(runUntilComplete(second.syncAll(SyncScope::pushOnly)), SyncOutcome::completed);
  }
}

}  // namespace
}  // namespace hub::offline
