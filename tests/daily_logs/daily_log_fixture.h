#pragma once
// A signed-in farmer on the app harness with a local database of the test's
// own and a sync service that runs only when asked, plus fake back ends that
// keep the daily logs of a farm. Page tests open the pages over the start
// page, so that a page that closes itself has somewhere to go.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/offline/sync_providers.h"
#include "engine/async/main_loop.h"
#include "engine/async/task.h"
#include "features/daily_logs/data/daily_farm_log_local_repository.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::daily_logs::testing {

using nlohmann::json;
using platform::connectivity::LinkKind;
using testsupport::RecordedRequest;
using testsupport::Reply;

inline const std::string kStartPage = "/start-page";

class DailyLogTest : public ::testing::Test {
 protected:
  // The requests a test sees are its own.
  void SetUp() override { server.clearRequests(); }

  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  testsupport::FakeBackend& server = app.server;
  int nextId = 500;

  void goOffline() { app.network().current = LinkKind::none; }
  void goOnline() { app.network().current = LinkKind::wifi; }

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
  // day, a window of days, a page of the list) and deletes them.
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
      // With "end_date" the logs of the days from "start_date" to "end_date";
      // with "start_date" alone those of exactly that day. Days compare by
      // the date the texts start with.
      const auto from = r.queryParam("start_date");
      const auto to = r.queryParam("end_date");
      std::vector<json> kept;
      for (const auto& log : stored) {
        // A log whose date is no text is in every window.
        const json date = log.value("log_date", json());
        if (!date.is_string()) {
          kept.push_back(log);
          continue;
        }
        const std::string day = date.get<std::string>().substr(0, 10);
        if (!from)
          kept.push_back(log);
        else if (!to && day == *from)
          kept.push_back(log);
        else if (to && day >= from->substr(0, 10) && day <= to->substr(0, 10))
          kept.push_back(log);
      }
      // "page" from 1 and "page_size" slice the list; "total" counts all.
      size_t first = 0, count = kept.size();
      if (const auto size = r.queryParam("page_size")) {
        count = std::stoul(*size);
        first = (std::stoul(r.queryParam("page").value_or("1")) - 1) * count;
      }
      json items = json::array();
      for (size_t i = first; i < kept.size() && i < first + count; ++i) items.push_back(kept[i]);
      return Reply::json({{"items", items}, {"total", kept.size()}});
    });
  }

  // GET "/farmers/farms/:id/recording-groups": `groups` as a bare array, or a
  // failure when `status` is not 200.
  void serveRecordingGroups(std::int64_t farmId, json groups, int status = 200) {
    const std::string path = "/api/v1/farmers/farms/" + std::to_string(farmId) + "/recording-groups";
    server.on("GET", path, [groups = std::move(groups), status](const RecordedRequest&) {
      if (status != 200) return Reply::json({{"detail", "Groups are unavailable"}}, status);
      return Reply::json(groups);
    });
  }

  // Lets the sync timer that a save scheduled fire and waits for its pass.
  void runScheduledSync() {
    app.tester.clock().advance(engine::Millis(2'000));
    auto sync = app.container().read(offline::syncServiceProvider);
    engine::iterateUntil([&] { return sync->state() != offline::SyncState::syncing; }, std::chrono::seconds(20));
  }

  void cache(json record) { engine::runUntilComplete(offline::DailyFarmLogLocalRepository().upsertFromServer(record)); }

  platform::sqlite::Rows outboxRows() {
    return app.sql("SELECT id, server_id, sync_status, local_version, payload_json FROM daily_farm_log_outbox");
  }
  size_t requests(const std::string& method, const std::string& path) const { return app.requestsTo(method, path); }
};

// The daily log pages in the app's router, over its start page.
class DailyLogPageTest : public DailyLogTest {
 protected:
  void SetUp() override {
    app.go(kStartPage);
    DailyLogTest::SetUp();
  }

  // Pushes `location` over the start page and waits until nothing loads.
  void open(const std::string& location) {
    engine::detach(app.router().pushAny(location));
    settle();
  }
  // Waits for the loopback requests and the local store, then for the frames.
  void settle() {
    app.tester.pumpUntil(
        [&] {
          return !app.router().isNavigating() && !app.tester.exists(engine::byText("Loading log...")) &&
                 !app.tester.exists(engine::byText("Loading records..."));
        },
        std::chrono::seconds(10));
    app.tester.pump(engine::Millis(50));
  }
  bool onStartPage() { return app.router().location() == kStartPage; }
};

}  // namespace hub::daily_logs::testing
