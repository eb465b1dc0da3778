#pragma once
// The push of one declared entity (offline_entity.h): its rows one request at
// a time, each failure settled for its row, then (where declared) a sweep of
// its deleted rows.

#include <exception>
#include <string>

#include "core/network/api_client.h"
#include "core/offline/offline_entity.h"
#include "core/offline/row_push.h"
#include "core/offline/sync_pass.h"
#include "engine/async/task.h"

namespace hub::offline {

engine::Task<void> pushOfflineEntity(SyncPass& pass, const OfflineEntity& entity);

// Rows an earlier pass or process left "syncing" go back to "pending" (no
// server id) or "modified": their request may or may not have reached the
// server, and they are sent again with the same Idempotency-Key.
engine::Task<void> recoverInterruptedRows(SyncPass& pass, std::string table);

// Every create carries the row's local id, so a server that knows the header
// can recognise a create repeated after a lost answer.
RequestOptions idempotentCreateOptions(const platform::sqlite::Row& row);

// One row's upload: a failure is settled for that row by `policy` and the
// pass goes on with the next. The guard, like the coroutine that `upload` (a
// plain lambda) starts, takes the pass first, so that both end with the pass.
template <typename Upload>
engine::Task<void> uploadGuarded(SyncPass& /*bound to*/, RowPush& push, const TakenRow& t, FailurePolicy policy,
                                 std::string action, Upload upload) {
  std::exception_ptr e;
  try {
    auto sending = upload();
    co_await sending;
  } catch (...) {
    e = std::current_exception();
  }
  if (e) {
    auto failing = push.fail(t, e, policy, std::move(action));
    co_await failing;
  }
}

}  // namespace hub::offline
