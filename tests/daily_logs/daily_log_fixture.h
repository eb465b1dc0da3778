#pragma once
// A signed-in local store on a real SQLite file, the fake back end, a
// connectivity checker the test switches, and a provider container whose
// API client, connectivity and sync service use them.

#include <memory>

#include "core/network/api_client_provider.h"
#include "core/offline/connectivity_providers.h"
#include "core/offline/daily_farm_log_local_repository.h"
#include "core/offline/daily_farm_log_outbox_repository.h"
#include "core/offline/sync_providers.h"
#include "engine/async/fake_clock.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/state/provider_container.h"
#include "tests/offline/local_store_fixture.h"
#include "tests/support/fake_backend.h"

namespace hub::farmer::testing {

using nlohmann::json;
using platform::connectivity::FakeConnectivityChecker;
using platform::connectivity::LinkKind;
using testsupport::RecordedRequest;
using testsupport::Reply;

class DailyLogTest : public offline::testing::LocalStoreTest {
 protected:
  testsupport::FakeBackend server;
  std::shared_ptr<FakeConnectivityChecker> checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  std::shared_ptr<ApiClient> api;
  std::shared_ptr<offline::SyncService> sync;
  int nextId = 500;

  void SetUp() override {
    LocalStoreTest::SetUp();
    openLocal();
    engine::runUntilComplete(offline::LocalOwner::signIn(7));
    api = std::make_shared<ApiClient>(server.baseUrl());
    offline::SyncServiceOptions o;
    o.client = api;
    o.checker = checker;
    o.database = [] { return offline::LocalDatabase::databaseIfReady(); };
    sync = std::make_shared<offline::SyncService>(std::move(o));
  }
  void TearDown() override {
    sync->dispose();
    LocalStoreTest::TearDown();
  }

  std::vector<platform::ProviderOverride> overrides() {
    return {apiClientProvider.overrideWithValue(api),
            offline::connectivityServiceProvider.overrideWithValue(
                std::make_shared<offline::ConnectivityService>(checker)),
            offline::syncServiceProvider.overrideWithValue(sync)};
  }

  void goOffline() { checker->current = LinkKind::none; }
  void goOnline() { checker->current = LinkKind::wifi; }

  // A back end that stores what it is sent under fresh ids.
  void acceptCreates(std::int64_t farmId) {
    const std::string path = "/api/v1/farmers/farms/" + std::to_string(farmId) + "/daily-logs";
    server.on("POST", path, [this, farmId](const RecordedRequest& r) {
      json body = r.json();
      body["id"] = nextId++;
      body["farm_id"] = farmId;
      return Reply::json(body, 201);
    });
    server.on("PUT", path + "/:id", [farmId](const RecordedRequest& r) {
      json body = r.json();
      body["id"] = std::stoll(r.param("id"));
      body["farm_id"] = farmId;
      return Reply::json(body);
    });
  }

  // A back end that keeps the farm's logs: creates, updates, reads (one, a
  // day, or a page of the list) and deletes them.
  std::vector<json> stored;
  void keepLogs(std::int64_t farmId) {
    const std::string path = "/api/v1/farmers/farms/" + std::to_string(farmId) + "/daily-logs";
    server.on("POST", path, [this, farmId](const RecordedRequest& r) {
      json body = r.json();
      const std::string day = body.value("log_date", std::string()).substr(0, 10);
      for (const auto& log : stored)
        if (log["log_date"].get<std::string>().substr(0, 10) == day && log.value("group_id", json()).is_null())
          return Reply::json({{"detail", "A log for this date already exists"}}, 400);
      body["id"] = nextId++;
      body["farm_id"] = farmId;
      stored.push_back(body);
      return Reply::json(body, 201);
    });
    server.on("PUT", path + "/:id", [this](const RecordedRequest& r) {
      for (auto& log : stored)
        if (log["id"] == std::stoll(r.param("id"))) {
          json body = r.json();
          body["id"] = log["id"];
          body["farm_id"] = log["farm_id"];
          log = body;
          return Reply::json(body);
        }
      return Reply::json({{"detail", "Not found"}}, 404);
    });
    server.on("GET", path + "/:id", [this](const RecordedRequest& r) {
      for (auto& log : stored)
        if (log["id"] == std::stoll(r.param("id"))) return Reply::json(log);
      return Reply::json({{"detail", "Not found"}}, 404);
    });
    server.on("DELETE", path + "/:id", [this](const RecordedRequest& r) {
      std::erase_if(stored, [&](const json& log) { return log["id"] == std::stoll(r.param("id")); });
      return Reply::withStatus(204);
    });
    server.on("GET", path, [this](const RecordedRequest& r) {
      json items = json::array();
      const auto from = r.queryParam("start_date");
      for (const auto& log : stored)
        if (!from || log["log_date"].get<std::string>().substr(0, 10) == *from) items.push_back(log);
      return Reply::json({{"items", items}, {"total", items.size()}});
    });
  }

  // Lets the sync timer that a save scheduled fire and waits for its pass.
  void runScheduledSync(engine::FakeClock& clock) {
    clock.advance(engine::Millis(2'000));
    engine::iterateUntil([&] { return sync->state() != offline::SyncState::syncing; }, std::chrono::seconds(20));
  }

  void cache(json record) { engine::runUntilComplete(offline::DailyFarmLogLocalRepository().upsertFromServer(record)); }

  platform::sqlite::Rows outboxRows() {
    return sql("SELECT id, server_id, sync_status, local_version, payload_json FROM daily_farm_log_outbox");
  }
  size_t requests(const std::string& method, const std::string& path) const {
    return server.requestsTo(method, "/api/v1" + path).size();
  }
};

}  // namespace hub::farmer::testing
