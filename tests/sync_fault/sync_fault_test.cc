// The fault test: a child process saves daily logs offline and runs passes
// against the fake back end here, which fails, delays, drops connections,
// answers 5xx and malformed JSON at random; the child is killed (SIGKILL)
// mid-pass again and again and restarted on the same database. At the end no
// locally created log may be missing on the server and every row is synced.

#include <gtest/gtest.h>

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include "core/config/app_directories.h"
#include "core/offline/daily_farm_log_outbox_repository.h"
#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/sync_service.h"
#include "engine/async/main_loop.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/intl/date_format.h"
#include "tests/support/fake_backend.h"

namespace {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;
namespace fs = std::filesystem;

constexpr int kFarm = 12;

// ---- the child: save logs, run passes until told the goal is met ----

int runChild(const std::string& dir, const std::string& server, int passes) {
  using namespace hub::offline;
  setenv("QH_DATABASE_DIR", dir.c_str(), 1);
  engine::runUntilComplete(LocalDatabase::initialize());
  if (!LocalDatabase::isReady()) return 3;
  engine::runUntilComplete(LocalOwner::signIn(7));
  SyncServiceOptions o;
  o.client = std::make_shared<hub::ApiClient>(server);
  o.checker = std::make_shared<platform::connectivity::FakeConnectivityChecker>();
  o.database = [] { return LocalDatabase::databaseIfReady(); };
  o.retryBackoff = std::chrono::milliseconds(0);
  SyncService service(std::move(o));
  auto db = LocalDatabase::databaseIfReady();
  std::mt19937 random(static_cast<unsigned>(getpid()));
  // A negative count: settle what is queued, without new logs.
  const bool settle = passes < 0;
  for (int pass = 0; settle ? pass < 60 : pass < passes; ++pass) {
    if (!settle) {
      // New logs, each on a day of its own.
      auto count = engine::runUntilComplete(db->rawQuery("SELECT COUNT(*) AS n FROM daily_farm_log_outbox"));
      const int existing = count[0]["n"].get<int>();
      const int fresh = static_cast<int>(random() % 3);
      for (int i = 0; i < fresh; ++i) {
        const auto day = platform::DateTime::local(2026, 1, 1).addDays(existing + i);
        engine::runUntilComplete(dailyFarmLogOutboxRepository().create(
            kFarm, std::nullopt, day,
            {{"log_date", platform::formatDate(day, "yyyy-MM-dd")}, {"eggs_collected", existing + i}}));
      }
    }
    try {
      engine::runUntilComplete(service.syncAll(SyncScope::full), std::chrono::seconds(120));
    } catch (...) {
    }
    if (settle) {
      auto left = engine::runUntilComplete(
          db->rawQuery("SELECT COUNT(*) AS n FROM daily_farm_log_outbox WHERE sync_status != 'synced'"));
      if (left[0]["n"].get<int>() == 0) return 0;
    }
  }
  return settle ? 4 : 0;
}

// ---- the server side ----

struct FaultyServer {
  testsupport::FakeBackend backend;
  std::mt19937 random{20261215};
  std::vector<json> logs;        // every record the server has created
  std::vector<double> arrivals;  // seconds since the start, per record
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  int passes = 0;
  double now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }

  FaultyServer() {
    backend.on("GET", "/api/v1/farmers/farms", [this](const RecordedRequest&) {
      ++passes;  // every full pass begins its pull here
      return Reply::json({{"items", json::array()}});
    });
    backend.on("POST", "/api/v1/farmers/farms/:farm/daily-logs", [this](const RecordedRequest& r) {
      const int roll = static_cast<int>(random() % 100);
      if (roll < 10) return Reply::withStatus(503);  // refused before anything was stored
      json record = r.json();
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

// Serves the back end until the child ends or `limit` passes; true when it ended.
bool serveUntilExit(GPid pid, std::chrono::milliseconds limit, int* status) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    g_main_context_iteration(nullptr, FALSE);
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    g_usleep(500);
  }
  return false;
}

TEST(SyncFault, NothingIsLostUnderFaultsAndKills) {
  const char* root = std::getenv("QH_TEST_TMP");
  const fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / "sync_fault";
  fs::remove_all(dir);
  fs::create_directories(dir);
  FaultyServer server;
  const std::string base = server.backend.baseUrl();
  std::mt19937 random(7);
  const auto started = std::chrono::steady_clock::now();

  int kills = 0;
  std::vector<double> killTimes;
  while (kills < 24 && std::chrono::steady_clock::now() - started < std::chrono::seconds(120)) {
    GPid pid = spawnChild(dir.string(), base, 1000);
    int status = 0;
    if (!serveUntilExit(pid, std::chrono::milliseconds(150 + random() % 600), &status)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      killTimes.push_back(server.now());
      ++kills;
    }
    g_spawn_close_pid(pid);
  }
  // Runs more passes without kills until the log of passes reaches the goal.
  while (server.passes < 200 && std::chrono::steady_clock::now() - started < std::chrono::seconds(180)) {
    GPid pid = spawnChild(dir.string(), base, 200 - server.passes);
    int status = 0;
    serveUntilExit(pid, std::chrono::seconds(60), &status);
    g_spawn_close_pid(pid);
  }
  // The last run settles every row (no new logs, no kills).
  GPid pid = spawnChild(dir.string(), base, -1);
  int status = 0;
  ASSERT_TRUE(serveUntilExit(pid, std::chrono::seconds(60), &status));
  g_spawn_close_pid(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;

  // Read the child's database here.
  setenv("QH_DATABASE_DIR", dir.c_str(), 1);
  engine::runUntilComplete(hub::offline::LocalDatabase::initialize());
  auto db = hub::offline::LocalDatabase::databaseIfReady();
  ASSERT_TRUE(db);
  auto rows =
      engine::runUntilComplete(db->rawQuery("SELECT id, log_date, sync_status, server_id FROM daily_farm_log_outbox"));
  std::map<std::int64_t, int> onServer;  // server id -> records of that day
  std::map<std::string, int> perDay;
  for (const auto& l : server.logs) perDay[l.value("log_date", std::string())]++;
  int lost = 0, unsynced = 0;
  for (const auto& r : rows) {
    if (r["sync_status"] != "synced") ++unsynced;
    bool found = false;
    for (const auto& l : server.logs)
      if (r["server_id"].is_number_integer() && l["id"] == r["server_id"]) found = true;
    if (!found) ++lost;
  }
  int duplicates = 0;
  for (const auto& [day, n] : perDay) {
    if (n < 2) continue;
    duplicates += n - 1;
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
  std::printf("passes %d, kills %d, rows %zu, lost %d, unsynced %d, duplicates %d (server records %zu)\n",
              server.passes, kills, rows.size(), lost, unsynced, duplicates, server.logs.size());
  EXPECT_GE(server.passes, 200);
  EXPECT_GE(kills, 20);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(unsynced, 0);
  EXPECT_GT(rows.size(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
  hub::useAppDirectories();  // QH_DATABASE_DIR moves the database of both processes
  if (argc == 5 && std::string(argv[1]) == "--child") return runChild(argv[2], argv[3], std::stoi(argv[4]));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
