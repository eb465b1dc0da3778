// Pushes 10,000 outbox rows to the fake back end with a synchronisation pass,
// and sends the same 10,000 requests with a bare loop on the same HTTP
// client. The difference is what the push adds per row (its reads and
// writes of the local store). Reports the times; asserts nothing.

#include <benchmark/benchmark.h>

#include "bench/offline/fresh_local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/sync_service.h"
#include "core/storage/token_storage.h"
#include "features/daily_logs/data/daily_farm_log_outbox_repository.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/app_core/memory_stores.h"
#include "tests/support/fake_backend.h"

namespace {

using hub::ApiClient;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

constexpr int kRows = 10'000;

const json& payload() {
  static const json p = {{"eggs_collected", 240},
                         {"eggs_broken", 3},
                         {"feed_quantity", 42.5},
                         {"mortality_count", 0},
                         {"notes", "Layers house 2, all well"}};
  return p;
}

// The back end answers each create with the log and a new id; the session's
// token comes from memory, not from the desktop keyring.
struct Backend {
  testsupport::FakeBackend server;
  int nextId = 1;
  Backend() {
    auto secrets = std::make_shared<hub::test_support::MemorySecrets>();
    secrets->values["access_token"] = "bench";
    hub::TokenStorage::use(secrets, nullptr);
    server.on("POST", "/api/v1/farmers/farms/:farm/daily-logs", [this](const RecordedRequest& r) {
      json body = r.json();
      body["id"] = nextId++;
      body["farm_id"] = 3;
      body["log_date"] = "2024-05-01";
      return Reply::json(body);
    });
  }
};

engine::Task<void> fillOutbox() {
  const auto& outbox = hub::offline::dailyFarmLogOutboxRepository();
  const auto day = platform::DateTime::local(2024, 5, 1);
  std::vector<engine::Task<hub::offline::DailyFarmLogOutboxEntry>> creating;
  for (int i = 0; i < kRows; ++i) creating.push_back(outbox.create(3, std::nullopt, day.addDays(i % 365), payload()));
  for (auto& task : creating) co_await task;
}

// A back end per round: the fake server keeps the socket of every finished
// connection until it goes, and a round opens 10,000 of them.
void BM_PushThroughSyncPass(benchmark::State& state) {
  auto checker = std::make_shared<platform::connectivity::FakeConnectivityChecker>();
  for (auto _ : state) {
    state.PauseTiming();
    Backend backend;
    bench::openFreshLocalDatabase("push-bench");
    engine::runUntilComplete(hub::offline::LocalOwner::signIn(1));
    engine::runUntilComplete(fillOutbox(), std::chrono::minutes(5));
    hub::offline::SyncServiceOptions options;
    options.client = std::make_shared<ApiClient>(backend.server.baseUrl());
    options.checker = checker;
    options.database = [] { return hub::offline::LocalDatabase::databaseIfReady(); };
    options.passLimit = std::chrono::minutes(10);
    hub::offline::SyncService service(std::move(options));
    state.ResumeTiming();

    engine::runUntilComplete(service.syncAll(hub::offline::SyncScope::pushOnly), std::chrono::minutes(10));

    state.PauseTiming();
    auto left = engine::runUntilComplete(hub::offline::dailyFarmLogOutboxRepository().pendingRows());
    const size_t sent = backend.server.requests().size();
    state.ResumeTiming();
    if (!left.empty() || sent != size_t(kRows)) {
      state.SkipWithError(
          ("rows not pushed: " + std::to_string(left.size()) + " left, " + std::to_string(sent) + " requests").c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The same requests (path, body, idempotency header), one after another.
engine::Task<void> bareLoop(std::shared_ptr<ApiClient> client) {
  const std::string body = payload().dump();
  for (int i = 0; i < kRows; ++i) {
    hub::RequestOptions options;
    options.headers.set("Idempotency-Key", std::to_string(i));
    auto post = client->post("/farmers/farms/3/daily-logs", json::parse(body), {}, options);
    co_await post;
  }
}

void BM_PushBareHttpLoop(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Backend backend;
    auto client = std::make_shared<ApiClient>(backend.server.baseUrl());
    state.ResumeTiming();
    engine::runUntilComplete(bareLoop(client), std::chrono::minutes(10));
    if (backend.server.requests().size() != size_t(kRows)) {
      state.SkipWithError("requests missing");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_PushThroughSyncPass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PushBareHttpLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
