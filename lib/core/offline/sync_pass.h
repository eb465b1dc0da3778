#pragma once
// SyncPass: what one synchronisation pass works with. The push and pull
// steps receive it; `abandoned` is set when the pass outlived its limit, and
// every step stops at its next row once it is.
//
// A pass serves one owner of the local rows (LocalOwner): the one signed in
// when it started, or, when nobody was, the first who signs in (as
// owner-less rows are adopted). Once that owner signs out or another takes
// over, the pass is fenced: its requests are cancelled, sent or not, and
// its steps are coroutines bound to the pass's life, so none of them resumes
// to write what an answer said or to send the next row with the next
// account's token. Rows it left "syncing" are recovered by the owner's next
// pass, as after a killed process.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/network/api_client.h"
#include "core/offline/sync_bookkeeping.h"
#include "engine/async/life.h"
#include "platform/http/cancel_token.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

struct SyncPass : engine::LifeOwner {
  // Every request of the pass carries `cancel` (see bindClient).
  std::shared_ptr<ApiClient> client;
  std::shared_ptr<platform::sqlite::Database> db;  // null: every step does nothing
  std::function<bool()> isSignedIn;
  SyncBookkeeping book;
  std::chrono::milliseconds retryBackoff{300'000};  // see SyncServiceOptions
  bool abandoned = false;
  // Progress of the current step, for screens that show long passes.
  std::function<void(const char* step, int done, int total)> progress;

  std::optional<std::int64_t> owner;
  platform::http::CancelToken cancel;

  // Makes `client` a view of `shared` whose requests end with the pass.
  void bindClient(const std::shared_ptr<ApiClient>& shared) { client = shared ? shared->boundTo(cancel) : nullptr; }
  // LocalOwner reports a new owner.
  void ownerChanged(std::optional<std::int64_t> next) {
    if (!owner)
      owner = next;
    else if (next != owner)
      fence();
  }
  void fence() {
    if (fenced_) return;
    fenced_ = true;
    cancel.cancel();
    endLife();
  }
  bool fenced() const { return fenced_; }

  // Also once the session ended mid-pass: what follows would fail for that alone.
  bool stopped() const { return abandoned || fenced_ || (isSignedIn && !isSignedIn()); }
  void report(const char* step, int done, int total) const {
    if (progress) progress(step, done, total);
  }

 private:
  bool fenced_ = false;
};

}  // namespace hub::offline
