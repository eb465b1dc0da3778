// Writes 10,000 daily logs to the outbox and reads them back as the push
// does, once through DailyFarmLogOutboxRepository (one awaited create per
// log, each its own commit, as the offline save makes them; then the same
// creates issued together; then all of them handed over as one batch) and
// once as one raw SQLite transaction of the same rows. Reports the times; asserts nothing.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

#include "bench/offline/fresh_local_database.h"
#include "bench/offline/sqlite_check.h"
#include "core/offline/local_database.h"
#include "engine/async/main_loop.h"
#include "features/daily_logs/data/daily_farm_log_outbox_repository.h"
#include "platform/crypto/uuid.h"
#include "platform/sqlite/database.h"

namespace {

using hub::offline::LocalDatabase;

// Both the number of logs each variant writes and the count it must read back. Day offsets of i %
// 365 spread them over one year, from 1 May 2024 to 30 April 2025: 10,000 is 27 × 365 + 145, so
// the first 145 days get 28 logs each and the others 27.
constexpr int kRows = 10'000;

// Built on the first call and shared from then on, so every row carries the same content.
const nlohmann::json& payload() {
  static const nlohmann::json p = {{"eggs_collected", 240},
                                   {"eggs_broken", 3},
                                   {"feed_quantity", 42.5},
                                   {"mortality_count", 0},
                                   {"notes", "Layers house 2, all well"}};
  return p;
}

// Gives each round an empty outbox; rows left from an earlier round would be read back too and
// break the comparison with kRows.
void openFresh() { bench::openFreshLocalDatabase("outbox-bench"); }

// Each create finishes before the next is issued, so the loop's round trip is paid once per row.
// The final read is part of the timed work.
engine::Task<std::size_t> throughRepository() {
  const auto& outbox = hub::offline::dailyFarmLogOutboxRepository();
  const auto day = platform::DateTime::local(2024, 5, 1);
  for (int i = 0; i < kRows; ++i) {
    auto creating = outbox.create(3, std::nullopt, day.addDays(i % 365), payload());
    co_await creating;
  }
  auto reading = outbox.pendingRows();
  auto rows = co_await reading;
  co_return rows.size();
}

// The creates issued together and awaited afterwards: the worker runs them
// back to back, so the loop's hand-off is paid once rather than per row.
engine::Task<std::size_t> throughRepositoryPipelined() {
  const auto& outbox = hub::offline::dailyFarmLogOutboxRepository();
  const auto day = platform::DateTime::local(2024, 5, 1);
  // Holds every task until it has been awaited; reserving up front keeps regrowth of the vector
  // out of the timing.
  std::vector<engine::Task<hub::offline::DailyFarmLogOutboxEntry>> creating;
  creating.reserve(kRows);
  for (int i = 0; i < kRows; ++i) creating.push_back(outbox.create(3, std::nullopt, day.addDays(i % 365), payload()));
  // All creates must be finished before pendingRows is asked for, or the count could fall short.
  for (auto& task : creating) co_await task;
  auto reading = outbox.pendingRows();
  auto rows = co_await reading;
  co_return rows.size();
}

// All the rows handed over at once, written in one transaction.
engine::Task<std::size_t> throughRepositoryBatch() {
  const auto& outbox = hub::offline::dailyFarmLogOutboxRepository();
  const auto day = platform::DateTime::local(2024, 5, 1);
  std::vector<hub::offline::DailyFarmLogOutboxDraft> drafts;
  drafts.reserve(kRows);
  // Building the drafts is timed as well, since it is part of handing over a batch.
  for (int i = 0; i < kRows; ++i) drafts.push_back({3, std::nullopt, day.addDays(i % 365), payload()});
  auto creating = outbox.createMany(std::move(drafts));
  co_await creating;
  auto reading = outbox.pendingRows();
  auto rows = co_await reading;
  co_return rows.size();
}

void BM_OutboxThroughRepositoryBatch(benchmark::State& state) {
  for (auto _ : state) {
    // Creating the directory and opening the database stay out of the measured time.
    state.PauseTiming();
    openFresh();
    state.ResumeTiming();
    auto rows = engine::runUntilComplete(throughRepositoryBatch(), std::chrono::minutes(10));
    if (rows != kRows) state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_OutboxThroughRepositoryPipelined(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    openFresh();
    state.ResumeTiming();
    auto rows = engine::runUntilComplete(throughRepositoryPipelined(), std::chrono::minutes(10));
    if (rows != kRows) state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_OutboxThroughRepository(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    openFresh();
    state.ResumeTiming();
    auto rows = engine::runUntilComplete(throughRepository(), std::chrono::minutes(10));
    if (rows != kRows) state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

using bench::checkSqlite;

// The same rows and columns, one prepared statement, one transaction.
void BM_OutboxRawTransaction(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    openFresh();
    // Copied before the close on the next line, because the path is asked of the open database.
    const std::string path = LocalDatabase::databaseIfReady()->path();
    // The app's opening has already created the table; closing it leaves the raw connection to
    // take the exclusive lock without competition.
    engine::runUntilComplete(LocalDatabase::closeForTesting());
    sqlite3* db = nullptr;
    checkSqlite(sqlite3_open(path.c_str(), &db), db);
    const auto day = platform::DateTime::local(2024, 5, 1);
    // Serialised once, outside the timing, whereas the repository variants pass the JSON object
    // for each row.
    const std::string text = payload().dump();
    state.ResumeTiming();

    checkSqlite(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    // The 'pending' status and the NULL owner are what the select further down filters on;
    // changing either here would leave the rows out of the count.
    checkSqlite(
        sqlite3_prepare_v2(db,
                           "INSERT INTO daily_farm_log_outbox (id, farm_server_id, group_id, log_date, payload_json, "
                           "sync_status, local_version, created_at, updated_at, owner_user_id) "
                           "VALUES (?, ?, NULL, ?, ?, 'pending', 1, ?, ?, NULL)",
                           -1, &insert, nullptr),
        db);
    for (int i = 0; i < kRows; ++i) {
      const std::string id = platform::uuidV4();
      const auto now = platform::DateTime::now().millisecondsSinceEpoch();
      // SQLITE_TRANSIENT makes SQLite take its own copy, as id is destroyed at the end of each
      // pass while the binding stays.
      sqlite3_bind_text(insert, 1, id.c_str(), int(id.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 2, 3);
      // The log date is stored as the milliseconds of the day's start: row 400 has offset 35,
      // which is 5 June 2024.
      sqlite3_bind_int64(insert, 3, day.addDays(i % 365).startOfDay().millisecondsSinceEpoch());
      sqlite3_bind_text(insert, 4, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 5, now);
      sqlite3_bind_int64(insert, 6, now);
      // A finished insert returns SQLITE_DONE, not SQLITE_OK, so checkSqlite has to accept both.
      checkSqlite(sqlite3_step(insert), db);
      // Needed before the statement can be bound and stepped again. Reset keeps the old bindings,
      // so each pass binds all six parameters anew.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    checkSqlite(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);

    sqlite3_stmt* select = nullptr;
    checkSqlite(sqlite3_prepare_v2(db,
                                   "SELECT * FROM daily_farm_log_outbox WHERE sync_status IN ('pending', 'modified') "
                                   "AND deleted_at IS NULL AND owner_user_id IS NULL ORDER BY updated_at ASC",
                                   -1, &select, nullptr),
                db);
    std::size_t read = 0;
    // Anything other than a row ends the loop, an error included; the comparison with kRows then
    // shows a short read.
    while (sqlite3_step(select) == SQLITE_ROW) {
      // Fetching every column as text makes SQLite produce each value, and DoNotOptimize keeps the
      // compiler from dropping the calls.
      for (int c = 0; c < sqlite3_column_count(select); ++c) benchmark::DoNotOptimize(sqlite3_column_text(select, c));
      ++read;
    }
    // sqlite3_close refuses a connection that still has unfinalized statements, so this comes
    // first.
    sqlite3_finalize(select);
    state.PauseTiming();
    sqlite3_close(db);
    if (read != kRows) state.SkipWithError("rows missing");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Three fixed rounds for each variant, so all four process 30,000 rows in total, instead of the
// library choosing a count for each.
BENCHMARK(BM_OutboxThroughRepository)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OutboxThroughRepositoryPipelined)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OutboxThroughRepositoryBatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OutboxRawTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
