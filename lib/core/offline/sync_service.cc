#include "core/offline/sync_service.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/offline/connectivity_service.h"
#include "core/offline/local_owner.h"
#include "core/offline/sync_pass.h"
#include "core/offline/sync_pull.h"
#include "core/offline/sync_row_backoff.h"
#include "core/offline/sync_steps.h"
#include "engine/async/clock.h"
#include "engine/async/promise.h"
#include "platform/dirs/file_lock.h"

namespace hub::offline {

using engine::Clock;
using engine::Millis;
using engine::Task;

constexpr Millis kPeriod{300'000};
constexpr Millis kNetworkReturnDelay{2'000};
constexpr Millis kScheduleDelay{2'000};

// Shared with the timers and the running pass, so neither outlives what it
// touches when the service goes away mid-pass.
struct SyncService::Core {
  SyncServiceOptions options;
  SyncState state = SyncState::idle;
  engine::Timer firstPass;
  engine::Timer periodic;
  engine::Timer networkReturn;
  engine::Timer schedule;
  SyncScope pendingScope = SyncScope::pushOnly;
  std::unique_ptr<ConnectivityService> connectivity;
  platform::Subscription connectivitySubscription;
  platform::StreamController<SyncState> states;
  platform::StreamController<SyncProgress> progress;
  platform::StreamController<std::set<std::string>> changedTables;
  // True from the start of a pass until it has really ended, also after its
  // caller stopped waiting for it.
  bool passRunning = false;
  // A network return or a tick came while a pass ran: one more pass follows
  // it, so the push it was for is not left to the next tick.
  bool passAfterThis = false;
  std::weak_ptr<SyncPass> runningPass;
  // The catch-ups and single pulls under way beside the passes, fenced with
  // the running pass when the service is disposed.
  std::vector<std::weak_ptr<SyncPass>> sidePasses;
  // The last pass outlived its limit. Its callers were told and the state
  // shows the error, but unlike a pass that failed it leaves the timers
  // running: the next tick tries again once it has really ended.
  bool lastPassTimedOut = false;
  bool disposed = false;

  void setState(SyncState next) {
    if (next == state) return;
    state = next;
    states.add(next);
  }
  bool hasClient() const { return options.client != nullptr; }
  bool signedIn() const { return !options.isSignedIn || options.isSignedIn(); }
  // The periodic tick and the network return start passes from idle only.
  bool timersMayStart() const { return state == SyncState::idle || (state == SyncState::error && lastPassTimedOut); }
  std::shared_ptr<platform::sqlite::Database> database() const {
    return options.database ? options.database() : nullptr;
  }
};

namespace {

Task<SyncOutcome> doSync(std::shared_ptr<SyncService::Core> core, SyncScope scope, std::shared_ptr<SyncPass> pass) {
  ConnectivityService connectivity(core->options.checker);
  auto online = connectivity.isOnline();
  if (!co_await online) co_return SyncOutcome::offline;
  // Requests sent without a session fail, and their rows would be marked as
  // failed for a reason that is no fault of theirs.
  if (pass->isSignedIn && !pass->isSignedIn()) co_return SyncOutcome::signedOut;
  auto push = pushLocalChanges(*pass);
  co_await push;
  if (scope == SyncScope::full && !pass->stopped()) {
    auto pull = pullServerChanges(*pass);
    co_await pull;
  }
  if (!pass->stopped()) {
    // The failure log is history, not state: an overgrown one costs only space.
    try {
      auto prune = pass->book.pruneLogs();
      co_await prune;
      auto forget = SyncRowBackoff(pass->db).prune();
      co_await forget;
    } catch (...) {
    }
  }
  co_return SyncOutcome::completed;
}

// One pass at a time on a database, across services and processes too (the
// app may run in two windows on one profile): a second pass would send the
// rows it took as "pending" while the first sends them as well, and the
// server would hold those records twice. A pass holds this lock, a file
// beside the database, until it has really ended; the kernel drops it with a
// killed process.
struct PassLock {
  bool busy = false;  // another pass on the database holds it
  std::optional<platform::dirs::FileLock> held;
};

PassLock lockPassesOf(const std::shared_ptr<platform::sqlite::Database>& db) {
  PassLock lock;
  // No file (no database, or one in memory): no other process can share it.
  if (!db || db->path().empty() || db->path().starts_with(":") || db->path().starts_with("file:")) return lock;
  // A lock that cannot be made at all (an unwritable folder) leaves the pass unguarded rather than never run.
  lock.held = platform::dirs::FileLock::tryAcquire(db->path() + ".sync-lock", &lock.busy);
  return lock;
}

// What the database counted so far; none when it cannot say.
Task<std::optional<platform::sqlite::TableChangeCounts>> changeCountsOf(
    std::shared_ptr<platform::sqlite::Database> db) {
  if (!db) co_return std::nullopt;
  try {
    auto counting = db->tableChangeCounts();
    co_return co_await counting;
  } catch (...) {
    co_return std::nullopt;
  }
}

std::set<std::string> tablesChangedBetween(const platform::sqlite::TableChangeCounts& before,
                                           const platform::sqlite::TableChangeCounts& after) {
  std::set<std::string> changed;
  for (const auto& [table, count] : after) {
    auto was = before.find(table);
    if (was == before.end() || was->second != count) changed.insert(table);
  }
  return changed;
}

Task<void> syncInBackground(std::shared_ptr<SyncService::Core> core, SyncScope scope);

// Runs the pass to its real end and settles `finished` unless the limit did
// first. `ownerWatch` fences the pass when its owner goes; `lock` keeps other
// passes off the database meanwhile.
// The tables it changed are announced before the state says it ended.
Task<void> runPass(std::shared_ptr<SyncService::Core> core, SyncScope scope, std::shared_ptr<SyncPass> pass,
                   engine::Promise<SyncOutcome> finished, platform::Subscription ownerWatch, PassLock lock) {
  std::exception_ptr failure;
  SyncOutcome outcome = SyncOutcome::completed;
  auto counting = changeCountsOf(pass->db);
  const auto countsBefore = co_await counting;
  try {
    // Fenced meanwhile (a sign-out, the service disposed): it starts nothing.
    if (!pass->fenced()) {
      auto body = doSync(core, scope, pass);
      outcome = co_await body;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  ownerWatch.cancel();
  // Cut short by a sign-out: what it left undone is the next owner's pass's.
  if (pass->fenced()) {
    failure = nullptr;
    outcome = SyncOutcome::signedOut;
  }
  if (countsBefore) {
    auto recount = changeCountsOf(pass->db);
    if (auto countsAfter = co_await recount) {
      auto changed = tablesChangedBetween(*countsBefore, *countsAfter);
      if (!changed.empty()) core->changedTables.add(std::move(changed));
    }
  }
  core->passRunning = false;
  core->progress.add(SyncProgress{});
  // An abandoned pass's caller was already told it timed out.
  if (!pass->abandoned) {
    core->setState(failure ? SyncState::error : SyncState::idle);
    if (failure)
      finished.reject(failure);
    else
      finished.resolve(outcome);
  }
  // The next pass takes the database's pass lock: this one lets it go first.
  lock.held.reset();
  if (std::exchange(core->passAfterThis, false) && !core->disposed && core->timersMayStart())
    engine::detach(syncInBackground(core, SyncScope::full));
}

// A pass with the service's client, database and backoff, serving
// the owner signed in now.
std::shared_ptr<SyncPass> makePass(const SyncService::Core& core) {
  auto pass = std::make_shared<SyncPass>();
  pass->owner = LocalOwner::current();
  pass->bindClient(core.options.client);
  pass->db = core.database();
  pass->isSignedIn = core.options.isSignedIn;
  pass->book = SyncBookkeeping(pass->db);
  pass->retryBackoff = core.options.retryBackoff;
  return pass;
}

// Fences the pass when its owner signs out or another account takes over.
platform::Subscription watchOwner(const std::shared_ptr<SyncPass>& pass) {
  std::weak_ptr<SyncPass> weakPass = pass;
  return LocalOwner::onChange([weakPass](std::optional<std::int64_t> owner) {
    if (auto p = weakPass.lock()) p->ownerChanged(owner);
  });
}

Task<SyncOutcome> syncAllOn(std::shared_ptr<SyncService::Core> core, SyncScope scope) {
  if (!core->hasClient() || core->disposed) co_return SyncOutcome::noClient;
  if (core->passRunning) co_return SyncOutcome::alreadyRunning;
  PassLock lock = lockPassesOf(core->database());
  if (lock.busy) co_return SyncOutcome::alreadyRunning;
  core->passRunning = true;
  core->setState(SyncState::syncing);

  core->lastPassTimedOut = false;
  auto pass = makePass(*core);
  core->runningPass = pass;
  std::weak_ptr<SyncService::Core> weak = core;
  pass->progress = [weak](const char* step, int done, int total) {
    if (auto c = weak.lock()) c->progress.add(SyncProgress{step, done, total});
  };

  auto ownerWatch = watchOwner(pass);
  engine::Promise<SyncOutcome> finished;
  // Settles `finished`; never fails itself.
  engine::detach(runPass(core, scope, pass, finished, std::move(ownerWatch), std::move(lock)));
  auto limit = Clock::current().timer(core->options.passLimit, [weak, pass, finished]() mutable {
    pass->abandoned = true;
    if (auto c = weak.lock()) {
      c->lastPassTimedOut = true;
      c->setState(SyncState::error);
    }
    finished.rejectWith(SyncTimeoutError());
  });
  auto waiting = finished.task();
  SyncOutcome outcome = co_await waiting;
  co_return outcome;
}

// Passes started by timers have no caller: a failure shows only as the state.
Task<void> syncInBackground(std::shared_ptr<SyncService::Core> core, SyncScope scope) {
  try {
    auto pass = syncAllOn(std::move(core), scope);
    co_await pass;
  } catch (...) {
  }
}

// A pass for work beside the passes, fenced like them when the service goes.
std::shared_ptr<SyncPass> makeSidePass(SyncService::Core& core) {
  auto pass = makePass(core);
  std::erase_if(core.sidePasses, [](const std::weak_ptr<SyncPass>& p) { return p.expired(); });
  core.sidePasses.push_back(pass);
  return pass;
}

// The work outside a pass holds its pass and the owner fence while it runs.
Task<void> pullChangesOn(std::shared_ptr<SyncService::Core> core, std::string entityType) {
  if (!core->hasClient() || core->disposed || !core->signedIn()) co_return;
  auto pass = makeSidePass(*core);
  auto ownerWatch = watchOwner(pass);
  auto pull = pullChanges(*pass, std::move(entityType));
  co_await pull;
}

Task<BesidePasses> runBesideOn(std::shared_ptr<SyncService::Core> core, std::function<Task<void>(SyncPass&)> work) {
  if (!core->database()) co_return BesidePasses::noDatabase;
  if (!core->hasClient() || core->disposed || !core->signedIn()) co_return BesidePasses::noSession;
  ConnectivityService connectivity(core->options.checker);
  auto online = connectivity.isOnline();
  if (!co_await online) co_return BesidePasses::offline;
  if (core->disposed) co_return BesidePasses::noSession;
  auto pass = makeSidePass(*core);
  auto ownerWatch = watchOwner(pass);
  auto running = work(*pass);
  co_await running;
  co_return BesidePasses::ran;
}

}  // namespace

SyncService::SyncService(SyncServiceOptions options) : core_(std::make_shared<Core>()) {
  core_->options = std::move(options);
}

SyncService::~SyncService() { dispose(); }

void SyncService::initialize() {
  std::weak_ptr<Core> weak = core_;
  // Each timer holds only a weak reference: a disposed service starts nothing.
  auto fullPassIf = [weak](bool onlyWhenIdle) {
    auto core = weak.lock();
    if (!core || core->disposed || !core->hasClient()) return;
    if (onlyWhenIdle && !core->timersMayStart()) {
      if (core->passRunning) core->passAfterThis = true;
      return;
    }
    engine::detach(syncInBackground(core, SyncScope::full));
  };
  core_->firstPass = Clock::current().timer(Millis(0), [fullPassIf] { fullPassIf(false); });
  core_->periodic = Clock::current().periodic(kPeriod, [fullPassIf] { fullPassIf(true); });

  core_->connectivitySubscription.cancel();
  core_->connectivity = std::make_unique<ConnectivityService>(core_->options.checker);
  auto stream = core_->connectivity->statusStream();
  core_->connectivitySubscription = stream.listen([weak, fullPassIf](const ConnectivityStatus& status) {
    auto core = weak.lock();
    if (!core || status != ConnectivityStatus::online || !core->hasClient()) return;
    // Also while a pass runs: the timer's pass then follows it (fullPassIf).
    core->networkReturn = Clock::current().timer(kNetworkReturnDelay, [fullPassIf] { fullPassIf(true); });
  });
  // After the listener is in place, so the first answer reaches it too.
  // A failing first check leaves the listener for later reports.
  engine::detach(core_->connectivity->initialize());
}

Task<SyncOutcome> SyncService::syncAll(SyncScope scope) { return syncAllOn(core_, scope); }

void SyncService::scheduleSync() {
  if (!core_->hasClient() || core_->disposed) return;
  std::weak_ptr<Core> weak = core_;
  core_->schedule = Clock::current().timer(kScheduleDelay, [weak] {
    auto core = weak.lock();
    if (!core || core->disposed) return;
    SyncScope scope = std::exchange(core->pendingScope, SyncScope::pushOnly);
    engine::detach(syncInBackground(core, scope));
  });
}

Task<void> SyncService::pullChanges(std::string entityType) { return pullChangesOn(core_, std::move(entityType)); }

Task<BesidePasses> SyncService::runBesidePasses(std::function<Task<void>(SyncPass&)> work) {
  return runBesideOn(core_, std::move(work));
}

platform::Stream<SyncState> SyncService::stateStream() const { return core_->states.stream(); }

SyncState SyncService::state() const { return core_->state; }

std::shared_ptr<platform::sqlite::Database> SyncService::database() const { return core_->database(); }

Task<std::vector<SyncLogEntry>> SyncService::recentSyncLogs(int limit) {
  // The bookkeeping lives in this frame while its read runs.
  SyncBookkeeping book(core_->database());
  auto read = book.recentLogs(limit);
  const auto rows = co_await read;
  std::vector<SyncLogEntry> entries;
  entries.reserve(rows.size());
  for (const auto& row : rows) entries.push_back(SyncLogEntry::fromRow(row));
  co_return entries;
}

platform::Stream<SyncProgress> SyncService::progressStream() const { return core_->progress.stream(); }

platform::Stream<std::set<std::string>> SyncService::changedTablesStream() const {
  return core_->changedTables.stream();
}

void SyncService::dispose() {
  if (core_->disposed) return;
  core_->disposed = true;
  core_->firstPass.cancel();
  core_->periodic.cancel();
  core_->networkReturn.cancel();
  core_->schedule.cancel();
  core_->connectivitySubscription.cancel();
  if (core_->connectivity) core_->connectivity->dispose();
  // A pass of a disposed service would go on against a database and a
  // session its owner is about to close: it is fenced like one whose account
  // signed out.
  if (auto pass = core_->runningPass.lock()) pass->fence();
  for (const auto& side : core_->sidePasses)
    if (auto pass = side.lock()) pass->fence();
  core_->sidePasses.clear();
  core_->states.close();
  core_->changedTables.close();
}

}  // namespace hub::offline
