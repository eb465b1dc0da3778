#pragma once
// What the collaboration page tests share: the harness with a local
// database (passes only when asked), the fake back end, and rows written
// straight into the local store as the device would hold them.

#include <gtest/gtest.h>

#include <string>

#include "engine/async/main_loop.h"
#include "engine/testing/finder.h"
#include "features/collaboration/presentation/providers/collaboration_list_notifier.h"
#include "tests/collaboration/collaboration_backend.h"

namespace hub::collaboration::testing {

struct CollaborationTest : ::testing::Test {
  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  std::shared_ptr<CollaborationBackendState> backend = serveCollaborations(app);

  void offline() { app.network().current = platform::connectivity::LinkKind::none; }
  // A row of `collaborations` for the signed-in user: made here (no server
  // id) or a copy of the server's.
  void localRow(const std::string& localId, std::optional<std::int64_t> serverId, const std::string& name,
                const std::string& syncStatus, std::int64_t owner = kViewer) {
    app.sql(
        "INSERT INTO collaborations (id, server_id, name, purpose, status, distribution_mode, currency, "
        "sync_status, created_at, updated_at, owner_user_id) VALUES (?, ?, ?, 'Layers', 'active', 'proportional', "
        "'MWK', ?, 1, 1, ?)",
        {localId, serverId ? nlohmann::json(*serverId) : nlohmann::json(), name, syncStatus, owner});
  }
  std::string syncStatusOf(std::int64_t serverId) {
    const auto rows = app.sql("SELECT sync_status FROM collaborations WHERE server_id = ?", {serverId});
    return rows.empty() ? std::string("(none)") : rows.front()["sync_status"].get<std::string>();
  }
  bool shows(const std::string& text) { return app.tester.exists(engine::byText(text)); }
  // The list's load (and the one an action started) has ended.
  void listed() {
    app.waitUntil([&] { return !app.container().read(collaborationListProvider).loading; });
  }
  // Runs `task` on the app's loop, as the tester drives it, and gives its result.
  template <typename T>
  T await(engine::Task<T> task) {
    std::optional<T> result;
    engine::detach(keep(std::move(task), result));
    app.waitUntil([&] { return result.has_value(); });
    return std::move(*result);
  }

 private:
  template <typename T>
  static engine::Task<void> keep(engine::Task<T> task, std::optional<T>& out) {
    out = co_await task;
  }

 public:
};

}  // namespace hub::collaboration::testing
