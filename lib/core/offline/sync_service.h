#pragma once
// SyncService: runs synchronisation passes (push every local change, then,
// for the full scope, pull the server's changes). Passes start once when the
// service is initialised, every 300 s while idle, 2 s after the network comes
// back, 2 s after the last scheduleSync, and on request. One pass at a time
// on a database, also across services and processes (a lock file beside it):
// a request during a pass is dropped (alreadyRunning), and a pass that
// outlived its 90-s limit keeps later passes out until it has really
// stopped. A pass serves the owner of the local rows it started for
// (sync_pass.h): a sign-out, another account or dispose() cuts it short, and
// it sends and writes nothing after.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/network/api_client.h"
#include "core/offline/sync_log_entry.h"
#include "core/offline/sync_state.h"
#include "engine/async/task.h"
#include "platform/connectivity/connectivity_checker.h"
#include "platform/sqlite/database.h"
#include "platform/streams/stream.h"

namespace hub::offline {

struct SyncPass;

struct SyncProgress {
  const char* step = "";  // the table being worked on
  int done = 0;
  int total = 0;
  bool operator==(const SyncProgress&) const = default;
};

// Why work beside the passes did or did not run (SyncService::runBesidePasses).
enum class BesidePasses { ran, noDatabase, noSession, offline };

struct SyncServiceOptions {
  std::shared_ptr<ApiClient> client;  // none: no pass runs
  // The platform checker behind each pass's connectivity question (shared one when null).
  std::shared_ptr<platform::connectivity::ConnectivityChecker> checker;
  // Nothing is sent while nobody is signed in (null: always signed in).
  std::function<bool()> isSignedIn;
  // The open local database (null function: LocalDatabase's; null result: no database).
  std::function<std::shared_ptr<platform::sqlite::Database>()> database;
  // Rows the server refused are sent again at the next pass, then after
  // this wait, 12 times it and 72 times it (5 min, 1 h, 6 h by default);
  // zero sends them at every pass.
  std::chrono::milliseconds retryBackoff{300'000};
  std::chrono::milliseconds passLimit{90'000};
};

class SyncService {
 public:
  explicit SyncService(SyncServiceOptions options);
  ~SyncService();
  SyncService(const SyncService&) = delete;
  SyncService& operator=(const SyncService&) = delete;

  // First pass (next turn of the clock), periodic timer, network-return listener.
  void initialize();
  // Runs one pass unless one runs. Fails when the pass fails or outlives its
  // limit (SyncTimeoutError); otherwise says what happened.
  engine::Task<SyncOutcome> syncAll(SyncScope scope);
  // Debounced: 2 s after the last call, one pass with the pending scope.
  void scheduleSync();

  // Outside any pass (the on-device tools' catch-ups); they may run beside
  // one, and a sign-out or dispose() cuts them short as it does a pass.
  // One entity's pull, as a full pass makes it.
  engine::Task<void> pullChanges(std::string entityType);
  // Runs `work` on a pass of its own with the service's client and database
  // (a feature's catch-up of its rows) when there are a database, a client,
  // a session and the network, and says which was missing otherwise (in that
  // order). The failures of `work` escape.
  engine::Task<BesidePasses> runBesidePasses(std::function<engine::Task<void>(SyncPass&)> work);
  platform::Stream<SyncState> stateStream() const;
  SyncState state() const;
  // When a pass has ended (also one that failed, timed out or was cut
  // short): the tables whose rows changed while it ran, by the pass or
  // beside it. A pass that changed nothing says nothing.
  platform::Stream<std::set<std::string>> changedTablesStream() const;
  // Changes while a pass runs; a default value when none does.
  platform::Stream<SyncProgress> progressStream() const;
  // The local database the passes work on (null when there is none).
  std::shared_ptr<platform::sqlite::Database> database() const;
  // The signed-in account's newest recorded sync failures, newest first.
  // Throws LocalDatabaseUnavailable without a database.
  engine::Task<std::vector<SyncLogEntry>> recentSyncLogs(int limit);
  // Stops the timers and cuts a running pass short.
  void dispose();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace hub::offline
