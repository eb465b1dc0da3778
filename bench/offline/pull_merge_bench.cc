// Merges 10,000 server farms into the local store as a pull does (pages of
// 100, merged in runs, under the conflict rule), and stores the same rows with
// one raw SQLite transaction doing the same lookup and insert per row. Then
// the same for a later pull that brings a newer version of every farm (the
// lookup and an update per row). Reports the times; asserts nothing.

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

constexpr std::int64_t kLaterChange = 86'400'000;

json serverFarm(int i, bool later) {
  const std::string name = (later ? "Renamed farm " : "Farm ") + std::to_string(i);
  return {{"id", 1000 + i},
          {"name", name},
          {"description", "Layers and broilers"},
          {"location", "Dowa"},
          {"latitude", -13.65},
          {"longitude", 33.93},
          {"total_area", 2.5},
          {"farm_type", "poultry"},
          {"status", "active"},
          {"logo_url", nullptr},
          {"updated_at", kServerTime + i + (later ? kLaterChange : 0)},
          {"version", later ? 3 : 2}};
}

// The first pull's farms, or a later one's with every farm changed.
const std::vector<json>& serverFarms(bool later = false) {
  static const std::vector<json> first = [] {
    std::vector<json> all;
    for (int i = 0; i < kRows; ++i) all.push_back(serverFarm(i, false));
    return all;
  }();
  static const std::vector<json> changed = [] {
    std::vector<json> all;
    for (int i = 0; i < kRows; ++i) all.push_back(serverFarm(i, true));
    return all;
  }();
  return later ? changed : first;
}

// The pages as a pull holds them once their answers are read; the pull
// moves each into the merge, so copying them is no part of the timed work.
std::vector<std::vector<json>> pagesOf(int page, bool later = false) {
  const auto& farms = serverFarms(later);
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

// The farms stored, or with `version` those at that server version.
std::int64_t farmCount(int version = 0) {
  auto rows = engine::runUntilComplete(LocalDatabase::database()->rawQuery(
      version ? "SELECT COUNT(*) AS n FROM farms WHERE server_version = " + std::to_string(version)
              : std::string("SELECT COUNT(*) AS n FROM farms")));
  return rows.at(0)["n"].get<std::int64_t>();
}

// range(0): the page size; range(1): 1 for the later pull over the first.
void BM_PullMergeThroughSync(benchmark::State& state) {
  const bool later = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::openFreshLocalDatabase("pull-bench");
    engine::runUntilComplete(hub::offline::LocalOwner::signIn(1));
    hub::offline::SyncPass pass;
    pass.db = LocalDatabase::databaseIfReady();
    if (later) engine::runUntilComplete(mergeAll(pass, pagesOf(kRows)), std::chrono::minutes(10));
    auto pages = pagesOf(int(state.range(0)), later);
    state.ResumeTiming();
    engine::runUntilComplete(mergeAll(pass, std::move(pages)), std::chrono::minutes(10));
    state.PauseTiming();
    const bool complete = farmCount(later ? 3 : 0) == kRows;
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
  if (v.is_null())
    sqlite3_bind_null(s, index);
  else if (v.is_number_integer())
    sqlite3_bind_int64(s, index, v.get<std::int64_t>());
  else if (v.is_number())
    sqlite3_bind_double(s, index, v.get<double>());
  else {
    const std::string text = v.get<std::string>();
    sqlite3_bind_text(s, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
  }
}

const char* const kFields[] = {"name",       "description", "location", "latitude", "longitude",
                               "total_area", "farm_type",   "status",   "logo_url"};

void prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement) {
  checkSqlite(sqlite3_prepare_v2(db, sql, -1, statement, nullptr), db);
}

// Looks each farm up by server id and owner and inserts the ones not there.
void rawInsert(sqlite3* db, const std::vector<json>& farms) {
  sqlite3_stmt* find = nullptr;
  prepare(db, "SELECT * FROM farms WHERE server_id = ? AND owner_user_id = ? LIMIT 1", &find);
  sqlite3_stmt* insert = nullptr;
  prepare(db,
          "INSERT INTO farms (id, server_id, sync_status, local_version, server_version, created_at, "
          "updated_at, owner_user_id, name, description, location, latitude, longitude, total_area, "
          "farm_type, status, logo_url) VALUES (?, ?, 'synced', 1, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          &insert);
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
    for (int f = 0; f < 9; ++f) bindJson(insert, 6 + f, farm[kFields[f]]);
    checkSqlite(sqlite3_step(insert), db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(find);
  sqlite3_finalize(insert);
}

// Looks each farm up and updates the ones the server changed later.
void rawOverwrite(sqlite3* db, const std::vector<json>& farms) {
  sqlite3_stmt* find = nullptr;
  prepare(db, "SELECT id, sync_status, updated_at FROM farms WHERE server_id = ? AND owner_user_id = ? LIMIT 1", &find);
  sqlite3_stmt* update = nullptr;
  prepare(db,
          "UPDATE farms SET sync_status = 'synced', server_version = ?, updated_at = ?, name = ?, description = ?, "
          "location = ?, latitude = ?, longitude = ?, total_area = ?, farm_type = ?, status = ?, logo_url = ? "
          "WHERE id = ?",
          &update);
  for (const auto& farm : farms) {
    sqlite3_bind_int64(find, 1, farm["id"].get<std::int64_t>());
    sqlite3_bind_int64(find, 2, 1);
    if (sqlite3_step(find) != SQLITE_ROW) throw std::runtime_error("farm missing");
    const std::string localId = reinterpret_cast<const char*>(sqlite3_column_text(find, 0));
    const bool older = sqlite3_column_int64(find, 2) < farm["updated_at"].get<std::int64_t>();
    sqlite3_reset(find);
    if (!older) continue;
    bindJson(update, 1, farm["version"]);
    bindJson(update, 2, farm["updated_at"]);
    for (int f = 0; f < 9; ++f) bindJson(update, 3 + f, farm[kFields[f]]);
    sqlite3_bind_text(update, 12, localId.c_str(), int(localId.size()), SQLITE_TRANSIENT);
    checkSqlite(sqlite3_step(update), db);
    sqlite3_reset(update);
  }
  sqlite3_finalize(find);
  sqlite3_finalize(update);
}

// The same rows in one raw transaction; range(0) 1: the later pull over the first.
void BM_PullMergeRawTransaction(benchmark::State& state) {
  const bool later = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::openFreshLocalDatabase("pull-bench");
    const std::string path = LocalDatabase::databaseIfReady()->path();
    engine::runUntilComplete(LocalDatabase::closeForTesting());
    sqlite3* db = nullptr;
    checkSqlite(sqlite3_open(path.c_str(), &db), db);
    // As the app's connection commits (the file is in WAL already).
    checkSqlite(sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr), db);
    if (later) {
      checkSqlite(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), db);
      rawInsert(db, serverFarms());
      checkSqlite(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }
    state.ResumeTiming();

    checkSqlite(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), db);
    if (later)
      rawOverwrite(db, serverFarms(true));
    else
      rawInsert(db, serverFarms());
    checkSqlite(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Pages of 100 as a paged pull gets them, and the whole answer of an unpaged one.
// The first pull, then the later one that changes every farm.
BENCHMARK(BM_PullMergeThroughSync)
    ->Args({kPage, 0})
    ->Args({kRows, 0})
    ->Args({kPage, 1})
    ->Args({kRows, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_PullMergeRawTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
