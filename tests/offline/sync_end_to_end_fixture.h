#pragma once
// Passes of a real sync service against the fake back end on a real local
// database: the engine's timers run on a fake clock, the HTTP is real.

#include <gtest/gtest.h>

#include "core/offline/sync_service.h"
#include "engine/async/fake_clock.h"
#include "features/daily_logs/data/daily_farm_log_outbox_repository.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/offline/local_store_fixture.h"
#include "tests/support/fake_backend.h"

namespace hub::offline::testing {

using engine::Millis;
using nlohmann::json;
using platform::connectivity::FakeConnectivityChecker;
using platform::connectivity::LinkKind;
using testsupport::RecordedRequest;
using testsupport::Reply;

class SyncEndToEnd : public LocalStoreTest {
 protected:
  engine::FakeClock clock;
  engine::FakeClock::Scope scope{clock};
  testsupport::FakeBackend server;
  std::shared_ptr<FakeConnectivityChecker> checker = std::make_shared<FakeConnectivityChecker>(LinkKind::none);
  std::unique_ptr<SyncService> service;
  int nextId = 500;

  void SetUp() override {
    LocalStoreTest::SetUp();
    openLocal();
    runUntilComplete(LocalOwner::signIn(7));
    service = std::make_unique<SyncService>(options());
    server.on("POST", "/api/v1/farmers/farms/:farm/daily-logs", [this](const RecordedRequest& r) {
      json body = r.json();
      body["id"] = nextId++;
      body["farm_id"] = std::stoll(r.param("farm"));
      if (!body.contains("log_date")) body["log_date"] = "2026-12-03";
      return Reply::json(body);
    });
    server.onJson("GET", "/api/v1/farmers/farms/:farm/daily-logs", {{"items", json::array()}, {"total", 0}});
  }
  // This back end, this link and the local database; failed rows are
  // retried at once.
  SyncServiceOptions options() {
    SyncServiceOptions o;
    o.client = std::make_shared<ApiClient>(server.baseUrl());
    o.checker = checker;
    o.database = [] { return LocalDatabase::databaseIfReady(); };
    o.retryBackoff = Millis(0);
    return o;
  }
  void TearDown() override {
    service.reset();
    LocalStoreTest::TearDown();
  }

  std::string saveOffline(int day) {
    auto entry = runUntilComplete(dailyFarmLogOutboxRepository().create(
        12, std::nullopt, platform::DateTime::local(2026, 12, day), {{"eggs_collected", day}}));
    return entry.localId;
  }
  // Waits for the pass that is running (real HTTP, fake timers).
  void finishPass() {
    engine::iterateUntil([&] { return service->state() != SyncState::syncing; }, std::chrono::seconds(20));
  }
  std::string status(const std::string& id) {
    return sql("SELECT sync_status FROM daily_farm_log_outbox WHERE id = ?", {id})[0]["sync_status"];
  }
  size_t posts() const { return server.requestsTo("POST", "/api/v1/farmers/farms/12/daily-logs").size(); }
};

}  // namespace hub::offline::testing
