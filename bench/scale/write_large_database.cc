// Writes a large local database for the scale benchmarks: the real store's
// schema (the app's own open creates every table), then one transaction of
// rows owned by user 1 (the benchmark farmer):
//   2,000 farms, 50,000 daily logs, 10,000 leads, 5,000 listings and
//   1,000 daily logs waiting in the outbox.
//   write_large_database <folder>          (the folder holds quorvel_hub.db)
//   write_large_database <folder> --empty  (the schema only)
// The counts can be scaled down with QH_SCALE_DIVISOR=N (each count / N).

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/offline_entity_registry.h"
#include "bench/offline/sqlite_check.h"
#include "core/config/app_directories.h"
#include "core/offline/local_database.h"
#include "engine/async/main_loop.h"

namespace {

// Builds the database in two stages over one file: the app's own start-up creates it with its
// schema and closes it, then a plain SQLite connection reopens it and fills five tables. Rows are
// computed from a loop counter alone, with no randomness, so two runs with the same counts write
// the same values. Farms come first, because logs, listings and outbox rows point to them by
// server id. A failing insert step throws, which abandons the whole transaction and ends the
// program with code 1.
constexpr std::int64_t kOwner = 1;
// 2026-01-01, in the milliseconds the store keeps.
constexpr std::int64_t kStartMs = 1'767'225'600'000;
constexpr std::int64_t kDayMs = 86'400'000;

// The defaults are the full size; main divides all five by the same number, which roughly keeps
// the ratio of rows per farm.
struct Counts {
  int farms = 2'000, dailyLogs = 50'000, leads = 10'000, listings = 5'000, outbox = 1'000;
};

// One prepared insert, its values bound by position.
class Insert {
 public:
  Insert(sqlite3* db, const std::string& sql) : db_(db) {
    bench::checkSqlite(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr), db);
  }
  // Runs during unwinding too, so no statement is left open when main closes the connection after
  // a failure.
  ~Insert() { sqlite3_finalize(stmt_); }
  Insert& text(int at, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on how long the
    // caller's string lives.
    sqlite3_bind_text(stmt_, at, v.c_str(), -1, SQLITE_TRANSIENT);
    return *this;
  }
  Insert& integer(int at, std::int64_t v) {
    sqlite3_bind_int64(stmt_, at, v);
    return *this;
  }
  Insert& real(int at, double v) {
    sqlite3_bind_double(stmt_, at, v);
    return *this;
  }
  // Executes one row and readies the statement for the next. The check comes before the reset,
  // while the connection still holds the step's error message. A reset alone keeps the old values,
  // so the bindings are cleared as well: a position left unbound in the next row becomes NULL
  // instead of repeating this row's value.
  void run() {
    bench::checkSqlite(sqlite3_step(stmt_), db_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) { bench::checkSqlite(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }

void writeRows(sqlite3* db, const Counts& n) {
  // One transaction spares a commit per row, and IMMEDIATE takes the write lock here rather than
  // at the first insert. The block below ends before COMMIT, so the five statements are finalized
  // by then.
  exec(db, "BEGIN IMMEDIATE");
  {
    Insert farm(
        db,
        "INSERT INTO farms (id, server_id, name, description, location, latitude, longitude, total_area, "
        "farm_type, status, sync_status, local_version, server_version, created_at, updated_at, "
        "owner_user_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'poultry', 'active', 'synced', 1, 1, ?9, ?9, ?10)");
    // Farm i gets server id i, which the later tables refer to. Its times lie i minutes before the
    // start date, so farm 1 is the newest.
    for (int i = 1; i <= n.farms; ++i)
      farm.text(1, "farm-" + std::to_string(i))
          .integer(2, i)
          .text(3, "Farm " + std::to_string(i))
          .text(4, "Layers and broilers, house " + std::to_string(i % 12 + 1))
          .text(5, "Zomba road, km " + std::to_string(i % 90))
          .real(6, -15.3 + (i % 100) * 0.001)
          .real(7, 35.3 + (i % 100) * 0.001)
          .real(8, 2.5 + i % 40)
          .integer(9, kStartMs - std::int64_t(i) * 60'000)
          .integer(10, kOwner)
          .run();

    Insert log(db,
               "INSERT INTO daily_farm_logs (server_id, farm_server_id, log_date, eggs_collected, eggs_broken, "
               "eggs_sold, feed_quantity, mortality_count, notes, payload_json, cached_at, owner_user_id) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    for (int i = 1; i <= n.dailyLogs; ++i) {
      // Deals the logs round the farms: with 2,000 farms, log 2,000 goes to farm 2,000 and log
      // 2,001 to farm 1 again.
      const int farmId = (i - 1) % n.farms + 1;
      // The day moves back once per full round, so a farm never gets two logs for one date. At
      // full size, logs 1 to 2,000 fall on the start date and log 50,000 falls 49,999 / 2,000 = 24
      // days earlier, giving each farm 25 consecutive days.
      const std::int64_t day = kStartMs - std::int64_t((i - 1) / n.farms) * kDayMs;
      // Between 200 and 259; kept in a variable because the column and the JSON payload must
      // agree.
      const int eggs = 200 + i % 60;
      log.integer(1, i)
          .integer(2, farmId)
          .integer(3, day)
          .integer(4, eggs)
          .integer(5, i % 4)
          .integer(6, eggs / 2)
          .real(7, 40 + i % 7)
          .integer(8, i % 3 == 0 ? 1 : 0)
          .text(9, "House " + std::to_string(i % 5 + 1) + ", all well")
          .text(10, "{\"id\":" + std::to_string(i) + ",\"farm_id\":" + std::to_string(farmId) +
                        ",\"eggs_collected\":" + std::to_string(eggs) + "}")
          .integer(11, kStartMs)
          .integer(12, kOwner)
          .run();
    }

    // The modulus in the loop below must match the number of stages here. Lead 1 is "contacted"
    // and lead 6 is "new".
    static const char* kStages[] = {"new", "contacted", "qualified", "proposal", "won", "lost"};
    Insert lead(db,
                "INSERT INTO crm_leads (id, server_id, name, contact_phone, contact_email, stage, priority, notes, "
                "sync_status, local_version, server_version, created_at, updated_at, owner_user_id) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'synced', 1, 1, ?9, ?9, ?10)");
    for (int i = 1; i <= n.leads; ++i)
      lead.text(1, "lead-" + std::to_string(i))
          .integer(2, i)
          .text(3, "Buyer " + std::to_string(i))
          .text(4, "+265 99 " + std::to_string(1'000'000 + i))
          .text(5, "buyer" + std::to_string(i) + "@example.com")
          .text(6, kStages[i % 6])
          .text(7, i % 3 == 0 ? "high" : "medium")
          .text(8, "Wants trays weekly")
          .integer(9, kStartMs - std::int64_t(i) * 60'000)
          .integer(10, kOwner)
          .run();

    Insert listing(db,
                   "INSERT INTO products (id, server_id, name, description, price_per_unit, quantity_available, "
                   "unit, min_order_quantity, farm_id, status, sync_status, local_version, server_version, "
                   "created_at, updated_at, owner_user_id) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'tray', 1, ?7, 'active', 'synced', 1, 1, ?8, ?8, ?9)");
    // The same round of farms as for the logs: at full size, farms 1 to 1,000 get three listings
    // and the others two.
    for (int i = 1; i <= n.listings; ++i)
      listing.text(1, "product-" + std::to_string(i))
          .integer(2, i)
          .text(3, "Tray of large eggs " + std::to_string(i))
          .text(4, "Fresh, collected this morning")
          .real(5, 4500 + i % 500)
          .real(6, 10 + i % 90)
          .integer(7, (i - 1) % n.farms + 1)
          .integer(8, kStartMs - std::int64_t(i) * 60'000)
          .integer(9, kOwner)
          .run();

    Insert waiting(db,
                   "INSERT INTO daily_farm_log_outbox (id, farm_server_id, log_date, payload_json, sync_status, "
                   "local_version, created_at, updated_at, owner_user_id) "
                   "VALUES (?1, ?2, ?3, ?4, 'pending', 1, ?5, ?5, ?6)");
    // These dates run forward from the day after the start date, while the logs above stop at it,
    // so a waiting row never shares a farm and date with a cached one.
    for (int i = 1; i <= n.outbox; ++i)
      waiting.text(1, "outbox-" + std::to_string(i))
          .integer(2, (i - 1) % n.farms + 1)
          .integer(3, kStartMs + std::int64_t(i) * kDayMs)
          .text(4, "{\"eggs_collected\":240,\"eggs_broken\":3,\"feed_quantity\":42.5,\"mortality_count\":0}")
          .integer(5, kStartMs)
          .integer(6, kOwner)
          .run();
  }
  exec(db, "COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [--empty]\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path dir = argv[1];
  const bool empty = argc > 2 && std::string(argv[2]) == "--empty";
  fs::create_directories(dir);
  // Starts from a new file, since a second run would otherwise insert the same ids again. A file
  // that does not exist is no error here.
  fs::remove(dir / hub::offline::LocalDatabase::kFileName);
  // The last argument replaces a value inherited from the environment, so the folder on the
  // command line wins.
  setenv("QH_DATABASE_DIR", dir.c_str(), 1);
  hub::useAppDirectories();
  hub::offline::installApplicationOfflineRegistry();
  engine::runUntilComplete(hub::offline::LocalDatabase::initialize());
  if (!hub::offline::LocalDatabase::isReady()) {
    std::fprintf(stderr, "no database: %s\n", hub::offline::LocalDatabase::lastError().value_or("?").c_str());
    return 1;
  }
  // Closes the app's connection before the raw one opens the same file; with --empty the finished
  // schema is left closed as well.
  engine::runUntilComplete(hub::offline::LocalDatabase::closeForTesting());
  if (empty) return 0;

  Counts n;
  // Text that is not a number reads as 0 and, like 1 or less, keeps the full counts. A divisor of
  // 10 gives 200 farms, 5,000 logs, 1,000 leads, 500 listings and 100 outbox rows.
  if (const char* d = getenv("QH_SCALE_DIVISOR"); d && atoi(d) > 1) {
    const int by = atoi(d);
    n = {n.farms / by, n.dailyLogs / by, n.leads / by, n.listings / by, n.outbox / by};
  }
  sqlite3* db = nullptr;
  const std::string file = (dir / hub::offline::LocalDatabase::kFileName).string();
  bench::checkSqlite(sqlite3_open(file.c_str(), &db), db);
  try {
    writeRows(db, n);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    // The transaction is still open here; closing the connection rolls it back, leaving the tables
    // without these rows.
    sqlite3_close(db);
    return 1;
  }
  sqlite3_close(db);
  std::printf("%s: %d farms, %d daily logs, %d leads, %d listings, %d waiting in the outbox\n", file.c_str(), n.farms,
              n.dailyLogs, n.leads, n.listings, n.outbox);
  return 0;
}
