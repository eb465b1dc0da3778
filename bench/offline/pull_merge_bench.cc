// Merges 10,000 server farms into the local store as a pull does (pages of
// 100, merged in runs, under the conflict rule), and stores the same rows with one raw SQLite
// transaction doing the same lookup and insert per row. Reports the times;
// asserts nothing.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include "bench/offline/fresh_local_database.h"
#include "bench/offline/sqlite_check.h"
#include "core/offline/local_owner.h"
#include "core/offline/sync_pass.h"
#include "core/offline/sync_pull.h"
#include "platform/sqlite/database.h"

namespace {

using hub::offline::LocalDatabase;
using nlohmann::json;

constexpr int kRows = 10'000;
constexpr int kPage = 100;
constexpr std::int64_t kServerTime = 1'714'556'400'000;

json serverFarm(int i) {
  return {{"id", 1000 + i},          {"name", "Farm " + std::to_string(i)}, {"description", "Layers and broilers"},
          {"location", "Dowa"},      {"latitude", -13.65},                  {"longitude", 33.93},
          {"total_area", 2.5},       {"farm_type", "poultry"},              {"status", "active"},
          {"logo_url", nullptr},     {"updated_at", kServerTime + i},       {"version", 2}};
}

const std::vector<json>& serverFarms() {
  static const std::vector<json> farms = [] {
    std::vector<json> all;
    for (int i = 0; i < kRows; ++i) all.push_back(serverFarm(i));
    return all;
  }();
  return farms;
}

// The pages as a pull holds them once their answers are read; the pull
// moves each into the merge, so copying them is no part of the timed work.
std::vector<std::vector<json>> pagesOf(int page) {
  const auto& farms = serverFarms();
  std::vector<std::vector<json>> pages;
  for (int start = 0; start < kRows; start += page)
    pages.emplace_back(farms.begin() + start, farms.begin() + std::min(start + page, kRows));
  return pages;
}

// As a pull hands its pages on: held and merged in runs.
engine::Task<void> mergeAll(hub::offline::SyncPass& pass, std::vector<std::vector<json>> pages) {
  hub::offline::PulledRecords pulled(pass, "farms");
  for (auto& records : pages) {
    auto add = pulled.add(std::move(records));
    co_await add;
  }
  auto rest = pulled.mergeHeld();
  co_await rest;
}

std::int64_t farmCount() {
  auto rows = engine::runUntilComplete(LocalDatabase::database()->rawQuery("SELECT COUNT(*) AS n FROM farms"));
  return rows.at(0)["n"].get<std::int64_t>();
}

void BM_PullMergeThroughSync(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench::openFreshLocalDatabase("pull-bench");
    engine::runUntilComplete(hub::offline::LocalOwner::signIn(1));
    hub::offline::SyncPass pass;
    pass.db = LocalDatabase::databaseIfReady();
    auto pages = pagesOf(int(state.range(0)));
    state.ResumeTiming();
    engine::runUntilComplete(mergeAll(pass, std::move(pages)), std::chrono::minutes(10));
    state.PauseTiming();
    const bool complete = farmCount() == kRows;
    state.ResumeTiming();
    if (!complete) {
      state.SkipWithError("rows missing");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

using bench::checkSqlite;

void bindJson(sqlite3_stmt* s, int index, const json& v) {
  if (v.is_null()) sqlite3_bind_null(s, index);
  else if (v.is_number_integer()) sqlite3_bind_int64(s, index, v.get<std::int64_t>());
  else if (v.is_number()) sqlite3_bind_double(s, index, v.get<double>());
  else {
    const std::string text = v.get<std::string>();
    sqlite3_bind_text(s, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
  }
}

// The same rows: look each up by server id and owner, insert it, one transaction.
void BM_PullMergeRawTransaction(benchmark::State& state) {
  const char* const fields[] = {"name",      "description", "location", "latitude", "longitude",
                                "total_area", "farm_type",  "status",   "logo_url"};
  for (auto _ : state) {
    state.PauseTiming();
    bench::openFreshLocalDatabase("pull-bench");
    const std::string path = LocalDatabase::databaseIfReady()->path();
    engine::runUntilComplete(LocalDatabase::closeForTesting());
    sqlite3* db = nullptr;
    checkSqlite(sqlite3_open(path.c_str(), &db), db);
    // As the app's connection commits (the file is in WAL already).
    checkSqlite(sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr), db);
    const auto& farms = serverFarms();
    state.ResumeTiming();

    checkSqlite(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* find = nullptr;
    checkSqlite(sqlite3_prepare_v2(db, "SELECT * FROM farms WHERE server_id = ? AND owner_user_id = ? LIMIT 1", -1, &find, nullptr),
          db);
    sqlite3_stmt* insert = nullptr;
    checkSqlite(sqlite3_prepare_v2(db,
                             "INSERT INTO farms (id, server_id, sync_status, local_version, server_version, created_at, "
                             "updated_at, owner_user_id, name, description, location, latitude, longitude, total_area, "
                             "farm_type, status, logo_url) VALUES (?, ?, 'synced', 1, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr),
          db);
    std::int64_t id = 1;
    for (const auto& farm : farms) {
      sqlite3_bind_int64(find, 1, farm["id"].get<std::int64_t>());
      sqlite3_bind_int64(find, 2, 1);
      const bool exists = sqlite3_step(find) == SQLITE_ROW;
      sqlite3_reset(find);
      if (exists) continue;
      const std::string localId = std::to_string(id++);
      sqlite3_bind_text(insert, 1, localId.c_str(), int(localId.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 2, farm["id"].get<std::int64_t>());
      bindJson(insert, 3, farm["version"]);
      bindJson(insert, 4, farm["updated_at"]);
      bindJson(insert, 5, farm["updated_at"]);
      for (int f = 0; f < 9; ++f) bindJson(insert, 6 + f, farm[fields[f]]);
      checkSqlite(sqlite3_step(insert), db);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(find);
    sqlite3_finalize(insert);
    checkSqlite(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Pages of 100 as a paged pull gets them, and the whole answer of an unpaged one.
BENCHMARK(BM_PullMergeThroughSync)->Arg(kPage)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PullMergeRawTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
