#pragma once
// ConflictService: the conflict page's reads and writes of the local store.
// Every call takes the signed-in account's rows only (conflict_resolution.h),
// so a row of the account signed in before is neither listed, shown nor
// settled.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/offline/conflict_resolution.h"
#include "engine/async/task.h"
#include "platform/sqlite/database.h"
#include "platform/state/provider.h"

namespace hub::sync {

class ConflictService {
 public:
  // The open store; throws when there is none (the page shows the text).
  using DatabaseSource = std::function<std::shared_ptr<platform::sqlite::Database>()>;
  explicit ConflictService(DatabaseSource database) : database_(std::move(database)) {}

  // The rows in "conflict" of every table that can hold one.
  engine::Task<std::vector<offline::ConflictRow>> conflicts();
  // The row of `id` in `table`; none when the table cannot hold a conflict or no row of the account has the id.
  engine::Task<std::optional<nlohmann::json>> conflictRow(std::string table, std::string id);
  engine::Task<void> keepLocal(std::string table, std::string id);
  engine::Task<void> useServer(std::string table, std::string id, std::optional<nlohmann::json> serverVersion);

 private:
  DatabaseSource database_;
};

std::shared_ptr<ConflictService> createConflictService(platform::Ref ref);

inline const auto conflictServiceProvider =
    platform::Provider<std::shared_ptr<ConflictService>>(createConflictService, "conflictServiceProvider");

}  // namespace hub::sync
