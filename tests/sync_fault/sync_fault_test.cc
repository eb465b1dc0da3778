// The fault test: a child process saves daily logs, farms and products
// offline, edits farms and products (between passes and while a pass is
// under way) and runs passes against the fake back end here, which refuses
// (503), drops answers and cuts bodies after it stored what it was sent,
// answers late (the pass outlives its limit) and fails list reads at random;
// the child is killed (SIGKILL) mid-pass again and again and restarted on the
// same database. At the end every row is synced, the server holds every
// record the child made with its last values (nothing lost) and none twice.

#include <gtest/gtest.h>

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "app/offline_entity_registry.h"
#include "core/config/app_directories.h"
#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/offline_entities.h"
#include "core/offline/sync_service.h"
#include "engine/async/clock.h"
#include "engine/async/main_loop.h"
#include "features/daily_logs/data/daily_farm_log_outbox_repository.h"
#include "features/farms/data/farm_local_repository.h"
#include "features/marketplace/data/product_local_repository.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "tests/support/fake_backend.h"

namespace {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;
namespace fs = std::filesystem;

constexpr int kFarm = 12;
// A pass that takes longer ends as a time-out (the answer the server holds
// back comes after it); the pass itself runs on to its end.
constexpr auto kPassLimit = std::chrono::milliseconds(1000);
constexpr auto kLateAnswer = std::chrono::milliseconds(1300);

// ---- the child: save and edit rows, run passes ----

using hub::offline::LocalDatabase;
using platform::sqlite::Database;

int countOf(Database& db, const std::string& sql) {
  return engine::runUntilComplete(db.rawQuery(sql))[0]["n"].get<int>();
}

// An edit as the app's forms make one: the row's own columns, a new version,
// and "modified" for a synced row (a row waiting for its upload keeps its
// state, so its create or update carries the edit).
engine::Task<void> editRandomRow(std::shared_ptr<Database> db, int v, std::string table) {
  auto read = db->rawQuery("SELECT id FROM " + table + " WHERE sync_status <> 'conflict' ORDER BY RANDOM() LIMIT 1");
  auto rows = co_await read;
  if (rows.empty()) co_return;
  const std::string set =
      table == "farms" ? "name = 'Farm v" + std::to_string(v) + "', description = 'd" + std::to_string(v) + "'"
                       : "name = 'Eggs v" + std::to_string(v) + "', price_per_unit = " + std::to_string(1 + v % 50) +
                             ".5, quantity_available = " + std::to_string(v % 90);
  auto write = db->rawExecute("UPDATE " + table + " SET " + set +
                                  ", updated_at = ?, local_version = local_version + 1, sync_status = CASE "
                                  "sync_status WHEN 'synced' THEN 'modified' ELSE sync_status END WHERE id = ?",
                              {engine::Clock::current().nowMillis(), rows[0]["id"]});
  co_await write;
}

void createRows(const std::shared_ptr<Database>& db, std::mt19937& random) {
  using namespace hub::offline;
  // New logs, each on a day of its own.
  const int logs = countOf(*db, "SELECT COUNT(*) AS n FROM daily_farm_log_outbox");
  const int freshLogs = static_cast<int>(random() % 3);
  for (int i = 0; i < freshLogs; ++i) {
    const auto day = platform::DateTime::local(2026, 1, 1).addDays(logs + i);
    engine::runUntilComplete(dailyFarmLogOutboxRepository().create(
        kFarm, std::nullopt, day,
        {{"log_date", platform::formatDate(day, "yyyy-MM-dd")}, {"eggs_collected", logs + i}}));
  }
  // Farms and products, each with a tag of its own that edits leave alone.
  // At most 25 farms: every pass pulls the daily logs of each synced farm.
  if (const int n = countOf(*db, "SELECT COUNT(*) AS n FROM farms"); n < 25 && random() % 3 == 0) {
    engine::runUntilComplete(
        FarmLocalRepository().createFarm("Farm " + std::to_string(n), "new", "tag:F" + std::to_string(n)));
  }
  if (random() % 3 == 0) {
    const int n = countOf(*db, "SELECT COUNT(*) AS n FROM products");
    engine::runUntilComplete(
        ProductLocalRepository().createProduct("Eggs " + std::to_string(n), "tag:P" + std::to_string(n),
                                               *hub::DecimalAmount::parse("2.5"), 10, "tray", 1, std::nullopt));
  }
  if (random() % 2 == 0) engine::runUntilComplete(editRandomRow(db, static_cast<int>(random() % 100000), "farms"));
  if (random() % 2 == 0) engine::runUntilComplete(editRandomRow(db, static_cast<int>(random() % 100000), "products"));
}

int runChild(const std::string& dir, const std::string& server, int passes) {
  using namespace hub::offline;
  setenv("QH_DATABASE_DIR", dir.c_str(), 1);
  installApplicationOfflineRegistry();
  engine::runUntilComplete(LocalDatabase::initialize());
  if (!LocalDatabase::isReady()) return 3;
  engine::runUntilComplete(LocalOwner::signIn(7));
  SyncServiceOptions o;
  o.client = std::make_shared<hub::ApiClient>(server);
  o.checker = std::make_shared<platform::connectivity::FakeConnectivityChecker>();
  o.database = [] { return LocalDatabase::databaseIfReady(); };
  o.retryBackoff = std::chrono::milliseconds(0);
  o.passLimit = kPassLimit;
  SyncService service(std::move(o));
  auto db = LocalDatabase::databaseIfReady();
  std::mt19937 random(static_cast<unsigned>(getpid()));
  // A negative count: settle what is queued, without new rows or edits.
  const bool settle = passes < 0;
  for (int pass = 0; settle ? pass < 60 : pass < passes; ++pass) {
    if (!settle) createRows(db, random);
    // An edit that lands while the pass is sending.
    std::optional<engine::Timer> midPass;
    if (!settle && random() % 3 == 0) {
      const std::string table = random() % 2 ? "farms" : "products";
      const int v = static_cast<int>(random() % 100000);
      midPass.emplace(engine::Clock::current().timer(std::chrono::milliseconds(random() % 60),
                                                     [db, v, table] { engine::detach(editRandomRow(db, v, table)); }));
    }
    try {
      // A pass that timed out runs on: wait for its end before the next.
      while (engine::runUntilComplete(service.syncAll(SyncScope::full), std::chrono::seconds(120)) ==
             SyncOutcome::alreadyRunning)
        engine::runUntilComplete(engine::Clock::current().delay(std::chrono::milliseconds(20)));
    } catch (...) {
    }
    if (settle) {
      const int left = countOf(*db,
                               "SELECT (SELECT COUNT(*) FROM daily_farm_log_outbox WHERE sync_status != 'synced') + "
                               "(SELECT COUNT(*) FROM farms WHERE sync_status != 'synced') + "
                               "(SELECT COUNT(*) FROM products WHERE sync_status != 'synced') AS n");
      if (left == 0) return 0;
    }
  }
  return settle ? 4 : 0;
}

// ---- the server side ----

enum class Fault { refused, dropped, cut, late, none };

struct Stored {
  json record;
  bool answered = false;  // its answer was meant to reach the child whole and in time
};

struct FaultyServer {
  testsupport::FakeBackend backend;
  std::mt19937 random{20261215};
  std::vector<json> logs;                              // every daily log the server has created
  std::vector<double> arrivals;                        // seconds since the start, per log
  std::map<std::string, std::vector<Stored>> records;  // "farms", "products": every record created
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  int passes = 0;
  std::map<std::string, int> faults;
  // While kills are wanted, some writes ask for one just before or after
  // their answer goes: between the request and the child's local write.
  bool killing = false;
  std::optional<std::chrono::steady_clock::time_point> killAt;
  struct Write {
    std::string kind;
    std::int64_t id = 0;
    bool create = false;
  };
  std::optional<Write> aimedAt;  // the write whose answer the kill is aimed at
  double now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }

  Fault roll() {
    const int r = static_cast<int>(random() % 100);
    const Fault f = r < 8    ? Fault::refused
                    : r < 14 ? Fault::dropped
                    : r < 19 ? Fault::cut
                    : r < 21 ? Fault::late
                             : Fault::none;
    static const char* names[] = {"503", "dropped", "cut", "late", "none"};
    ++faults[names[static_cast<int>(f)]];
    return f;
  }
  // The answer of a write the server has made (all but a refusal).
  Reply answer(Fault f, const json& record, const std::string& kind, bool create) {
    const auto delay = std::chrono::milliseconds(random() % 40);
    if (f == Fault::dropped) return Reply::dropped().after(delay);
    if (f == Fault::cut) return Reply::bytes("{\"id\": 1", "application/json").after(delay);
    if (f == Fault::late) return Reply::json(record).after(kLateAnswer);
    if (killing && !killAt && random() % 3 == 0) {
      const auto held = std::chrono::milliseconds(20 + random() % 30);
      killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(random() % (held.count() + 15));
      aimedAt = Write{kind, record["id"].get<std::int64_t>(), create};
      return Reply::json(record).after(held);
    }
    return Reply::json(record).after(delay);
  }
  // A list read: the lookups (with page_size) page, the pull reads it all.
  Reply list(const std::vector<json>& all, const RecordedRequest& r) {
    const int roll = static_cast<int>(random() % 100);
    if (roll < 6) return Reply::withStatus(500);
    if (roll < 9) return Reply::bytes("{\"items\": [", "application/json");
    const size_t size = std::stoul(r.queryParam("page_size").value_or("0"));
    const size_t page = std::stoul(r.queryParam("page").value_or("1"));
    json items = json::array();
    for (size_t i = size ? (page - 1) * size : 0; i < all.size() && (!size || i < page * size); ++i)
      items.push_back(all[i]);
    return Reply::json({{"items", items}, {"total", all.size()}});
  }
  std::vector<json> all(const std::string& kind) const {
    std::vector<json> out;
    for (const auto& s : records.at(kind)) out.push_back(s.record);
    return out;
  }
  // Creates and updates of one generic entity; `fields` are what an update writes.
  void serveEntity(const std::string& kind, const std::string& path, std::vector<const char*> fields) {
    records[kind];
    backend.on("POST", path, [this, kind](const RecordedRequest& r) {
      const Fault f = roll();
      if (f == Fault::refused) return Reply::withStatus(503);
      json record = json::parse(r.body, nullptr, false);
      if (!record.is_object()) return Reply::withStatus(400);  // a body cut by a kill
      record["id"] = (kind == "farms" ? 5000 : 8000) + static_cast<int>(records[kind].size());
      record["created_at"] = platform::DateTime::now().toUtc().toIso8601();
      if (kind == "products") record["status"] = "draft";
      records[kind].push_back({record, f == Fault::none});
      return answer(f, record, kind, true);
    });
    backend.on("PUT", path + "/:id", [this, kind, fields](const RecordedRequest& r) {
      const Fault f = roll();
      if (f == Fault::refused) return Reply::withStatus(503);
      for (auto& s : records[kind])
        if (s.record["id"] == std::stoll(r.param("id"))) {
          const json body = json::parse(r.body, nullptr, false);
          if (!body.is_object()) return Reply::withStatus(400);
          for (const char* k : fields)
            if (body.contains(k)) s.record[k] = body[k];
          return answer(f, s.record, kind, false);
        }
      return Reply::withStatus(404);
    });
  }

  FaultyServer() {
    serveEntity("farms", "/api/v1/farmers/farms", {"name", "description", "location"});
    serveEntity("products", "/api/v1/marketplace/products", {"name", "price_per_unit", "quantity_available"});
    backend.on("GET", "/api/v1/farmers/farms", [this](const RecordedRequest& r) {
      if (!r.queryParam("page_size")) ++passes;  // every full pass begins its pull here
      return list(all("farms"), r);
    });
    backend.on("GET", "/api/v1/marketplace/products",
               [this](const RecordedRequest& r) { return list(all("products"), r); });
    backend.on("POST", "/api/v1/farmers/farms/:farm/daily-logs", [this](const RecordedRequest& r) {
      const int roll = static_cast<int>(random() % 100);
      if (roll < 10) return Reply::withStatus(503);  // refused before anything was stored
      json record = json::parse(r.body, nullptr, false);
      if (!record.is_object()) return Reply::withStatus(400);
      record["id"] = 1000 + static_cast<int>(logs.size());
      record["farm_id"] = std::stoi(r.param("farm"));
      logs.push_back(record);
      arrivals.push_back(now());
      const auto delay = std::chrono::milliseconds(random() % 40);
      if (roll < 18) return Reply::dropped().after(delay);                                // stored, answer lost
      if (roll < 24) return Reply::bytes("{\"id\": 1", "application/json").after(delay);  // stored, body cut
      return Reply::json(record).after(delay);
    });
    backend.on("GET", "/api/v1/farmers/farms/:farm/daily-logs", [this](const RecordedRequest& r) {
      if (random() % 100 < 8) return Reply::withStatus(500);
      if (r.param("farm") != std::to_string(kFarm)) return Reply::json({{"items", json::array()}, {"total", 0}});
      const int page = std::stoi(r.queryParam("page").value_or("1"));
      json items = json::array();
      for (size_t i = static_cast<size_t>(page - 1) * 100; i < logs.size() && i < static_cast<size_t>(page) * 100; ++i)
        items.push_back(logs[i]);
      return Reply::json({{"items", items}, {"total", logs.size()}});
    });
  }
};

std::string selfPath() { return fs::read_symlink("/proc/self/exe").string(); }

GPid spawnChild(const std::string& dir, const std::string& server, int passes) {
  std::string exe = selfPath(), count = std::to_string(passes);
  std::vector<char*> argv = {exe.data(),
                             const_cast<char*>("--child"),
                             const_cast<char*>(dir.c_str()),
                             const_cast<char*>(server.c_str()),
                             count.data(),
                             nullptr};
  GPid pid = 0;
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, &error)) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
  }
  return pid;
}

// Serves the back end until the child ends, `limit` passes or the server
// asks for a kill; true when it ended.
bool serveUntilExit(GPid pid, std::chrono::milliseconds limit, int* status, FaultyServer* server = nullptr) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (server && server->killAt && std::chrono::steady_clock::now() >= *server->killAt) return false;
    g_main_context_iteration(nullptr, FALSE);
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    g_usleep(500);
  }
  return false;
}

void endChild(GPid pid, int* status) {
  kill(pid, SIGKILL);
  waitpid(pid, status, 0);
}

// The state of the child's rows that hold a server id, per table and id.
std::map<std::string, std::map<std::int64_t, std::string>> heldIds(const fs::path& dir) {
  std::map<std::string, std::map<std::int64_t, std::string>> out;
  auto db = engine::runUntilComplete(Database::open((dir / LocalDatabase::kFileName).string(), {}));
  for (const char* table : {"farms", "products"})
    for (const auto& r : engine::runUntilComplete(
             db->rawQuery(std::string("SELECT server_id, sync_status FROM ") + table + " WHERE server_id IS NOT NULL")))
      if (r["server_id"].is_number_integer())
        out[table][r["server_id"].get<std::int64_t>()] = r.value("sync_status", std::string());
  engine::runUntilComplete(db->close());
  return out;
}

// Whether the kill fell between a request and its local write: the server
// made a create whose answer was meant to reach the child whole and in time
// and no row holds it, or made the update the kill was aimed at and its row
// did not record it.
bool killedMidRequest(const FaultyServer& server, const fs::path& dir) {
  if (!fs::exists(dir / LocalDatabase::kFileName)) return false;
  std::map<std::string, std::map<std::int64_t, std::string>> held;
  try {
    held = heldIds(dir);
  } catch (...) {
    return false;  // killed before its tables were made
  }
  for (const auto& [kind, stored] : server.records)
    for (const auto& s : stored)
      if (s.answered && !held[kind].count(s.record["id"].get<std::int64_t>())) return true;
  if (const auto& w = server.aimedAt; w && !w->create) {
    auto row = held[w->kind].find(w->id);
    return row != held[w->kind].end() && row->second != "synced";
  }
  return false;
}

struct Figures {
  int rows = 0, lost = 0, duplicates = 0, unsynced = 0;
};

// A generic entity's rows against the server's records: by the tag each
// row was made with, every row once on the server, with its last values.
Figures compare(Database& db, const FaultyServer& server, const std::string& table, const char* tagColumn,
                std::vector<const char*> values) {
  Figures f;
  std::string columns = std::string("id, server_id, sync_status, ") + tagColumn;
  for (const char* v : values) columns += std::string(", ") + v;
  auto rows = engine::runUntilComplete(db.rawQuery("SELECT " + columns + " FROM " + table));
  f.rows = static_cast<int>(rows.size());
  std::map<std::string, int> localPerTag, serverPerTag;
  for (const auto& s : server.records.at(table)) serverPerTag[s.record.value(tagColumn, std::string())]++;
  for (const auto& r : rows) {
    if (r["sync_status"] != "synced") ++f.unsynced;
    localPerTag[r[tagColumn].is_string() ? r[tagColumn].get<std::string>() : "(none)"]++;
    const json* onServer = nullptr;
    for (const auto& s : server.records.at(table))
      if (r["server_id"].is_number_integer() && s.record["id"] == r["server_id"]) onServer = &s.record;
    bool same = onServer != nullptr;
    for (const char* v : values)
      if (same && onServer->value(v, json()) != r[v]) {
        std::printf("%s %s: %s is %s here, %s on the server\n", table.c_str(), r["id"].dump().c_str(), v,
                    r[v].dump().c_str(), onServer->value(v, json()).dump().c_str());
        same = false;
      }
    if (!same) ++f.lost;
  }
  for (const auto& [tag, n] : serverPerTag) {
    if (n > 1) std::printf("%s %s: %d records on the server\n", table.c_str(), tag.c_str(), n);
    f.duplicates += n > 1 ? n - 1 : 0;
    if (!localPerTag.count(tag)) ++f.duplicates;  // a record no row made
  }
  for (const auto& [tag, n] : localPerTag) f.duplicates += n > 1 ? n - 1 : 0;
  return f;
}

TEST(SyncFault, NothingIsLostOrMadeTwiceUnderFaultsAndKills) {
  const char* root = std::getenv("QH_TEST_TMP");
  const fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / "sync_fault";
  fs::remove_all(dir);
  fs::create_directories(dir);
  FaultyServer server;
  const std::string base = server.backend.baseUrl();
  std::mt19937 random(7);
  const auto started = std::chrono::steady_clock::now();

  int kills = 0, midRequest = 0;
  std::vector<double> killTimes;
  server.killing = true;
  while (kills < 24 && std::chrono::steady_clock::now() - started < std::chrono::seconds(120)) {
    GPid pid = spawnChild(dir.string(), base, 1000);
    int status = 0;
    server.killAt.reset();
    server.aimedAt.reset();
    // Every other run waits for the kill its writes aim between a request and
    // the local write, however slowly a loaded machine brings the child there;
    // the others are cut at a random moment of the pass.
    const bool aimedOnly = kills % 2 == 1;
    const auto limit = std::chrono::milliseconds(aimedOnly ? 10'000 : 150 + random() % 600);
    if (!serveUntilExit(pid, limit, &status, &server)) {
      endChild(pid, &status);
      killTimes.push_back(server.now());
      ++kills;
      if (killedMidRequest(server, dir)) ++midRequest;
    }
    g_spawn_close_pid(pid);
  }
  server.killing = false;
  server.killAt.reset();
  server.aimedAt.reset();
  // Runs more passes without kills until the log of passes reaches the goal.
  // One child at a time: a child that outlived a wait must not share the
  // database with the next one, nor go on making rows after the last run
  // settled them. Only a child still running at the deadline is killed. The
  // deadline leaves an instrumented build on a busy machine (a pass there can
  // take ten times as long) the time to reach the goal; a quick machine
  // reaches it long before.
  const auto deadline = started + std::chrono::seconds(420);
  while (server.passes < 200 && std::chrono::steady_clock::now() < deadline) {
    GPid pid = spawnChild(dir.string(), base, 200 - server.passes);
    int status = 0;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!serveUntilExit(pid, left, &status)) endChild(pid, &status);
    g_spawn_close_pid(pid);
  }
  // The last run settles every row (no new rows, no edits, no kills).
  GPid pid = spawnChild(dir.string(), base, -1);
  int status = 0;
  const bool settled = serveUntilExit(pid, std::chrono::seconds(60), &status);
  if (!settled) endChild(pid, &status);
  g_spawn_close_pid(pid);
  ASSERT_TRUE(settled) << "the settling run did not end within 60 s";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;

  // Read the child's database here.
  setenv("QH_DATABASE_DIR", dir.c_str(), 1);
  hub::offline::installApplicationOfflineRegistry();
  engine::runUntilComplete(LocalDatabase::initialize());
  auto db = LocalDatabase::databaseIfReady();
  ASSERT_TRUE(db);

  // Daily logs: by their day.
  Figures logs;
  auto rows =
      engine::runUntilComplete(db->rawQuery("SELECT id, log_date, sync_status, server_id FROM daily_farm_log_outbox"));
  logs.rows = static_cast<int>(rows.size());
  std::map<std::string, int> perDay;
  for (const auto& l : server.logs) perDay[l.value("log_date", std::string())]++;
  for (const auto& r : rows) {
    if (r["sync_status"] != "synced") ++logs.unsynced;
    bool found = false;
    for (const auto& l : server.logs)
      if (r["server_id"].is_number_integer() && l["id"] == r["server_id"]) found = true;
    if (!found) ++logs.lost;
  }
  for (const auto& [day, n] : perDay) {
    if (n < 2) continue;
    logs.duplicates += n - 1;
    // The kill window: when each copy arrived, and the kill nearest before the second.
    std::string times;
    double second = 0;
    for (size_t i = 0; i < server.logs.size(); ++i)
      if (server.logs[i].value("log_date", std::string()) == day) {
        times += " " + std::to_string(server.arrivals[i]);
        second = server.arrivals[i];
      }
    double lastKill = -1;
    for (double k : killTimes)
      if (k <= second) lastKill = k;
    std::printf("duplicate %s: copies at%s s; last kill before the second copy at %f s\n", day.c_str(), times.c_str(),
                lastKill);
  }
  const Figures farms = compare(*db, server, "farms", "location", {"name", "description"});
  const Figures products =
      compare(*db, server, "products", "description", {"name", "price_per_unit", "quantity_available"});

  std::string faults;
  for (const auto& [name, n] : server.faults) faults += " " + name + " " + std::to_string(n);
  std::printf("passes %d, kills %d (%d between a request and its local write), writes:%s\n", server.passes, kills,
              midRequest, faults.c_str());
  const std::pair<const char*, Figures> all[] = {{"daily logs", logs}, {"farms", farms}, {"products", products}};
  for (const auto& [name, f] : all) {
    std::printf("%s: rows %d, lost %d, duplicates %d, unsynced %d\n", name, f.rows, f.lost, f.duplicates, f.unsynced);
    SCOPED_TRACE(name);
    EXPECT_GT(f.rows, 0);
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(f.duplicates, 0);
    EXPECT_EQ(f.unsynced, 0);
  }
  EXPECT_GE(server.passes, 200);
  EXPECT_GE(kills, 20);
  EXPECT_GT(midRequest, 0);
}

}  // namespace

int main(int argc, char** argv) {
  hub::useAppDirectories();  // QH_DATABASE_DIR moves the database of both processes
  if (argc == 5 && std::string(argv[1]) == "--child") return runChild(argv[2], argv[3], std::stoi(argv[4]));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
