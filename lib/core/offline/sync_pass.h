#pragma once
// SyncPass: what one synchronisation pass works with. The push and pull
// steps receive it; `abandoned` is set when the pass outlived its limit, and
// every step stops at its next row once it is.

#include <chrono>
#include <functional>
#include <memory>

#include "core/network/api_client.h"
#include "core/offline/sync_bookkeeping.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

struct SyncPass {
  std::shared_ptr<ApiClient> client;
  std::shared_ptr<platform::sqlite::Database> db;  // null: every step does nothing
  std::function<bool()> isSignedIn;
  SyncBookkeeping book;
  std::chrono::milliseconds retryBackoff{30'000};
  // The read caches and the CRM merge belong to their repositories; a pass
  // reaches them through these (none: that part is skipped).
  struct Caches {
    std::function<engine::Task<void>(nlohmann::json items)> upsertDailyLogs;
    std::function<engine::Task<void>(nlohmann::json answer)> replacePriceBoard;  // the whole list answer
    std::function<engine::Task<void>(nlohmann::json record)> upsertCrmLead;
  } caches;
  bool abandoned = false;
  // Progress of the current step, for screens that show long passes.
  std::function<void(const char* step, int done, int total)> progress;

  // Also once the session ended mid-pass: what follows would fail for that alone.
  bool stopped() const { return abandoned || (isSignedIn && !isSignedIn()); }
  void report(const char* step, int done, int total) const {
    if (progress) progress(step, done, total);
  }
};

}  // namespace hub::offline
