/*
 * Forwards the conflict page's calls to the offline store functions. The store is asked for on
 * each call and never kept, so a call works on whatever database_ returns at that moment.
 */
#include "features/sync/data/conflict_service.h"

#include "core/offline/local_database.h"

namespace hub::sync {

using nlohmann::json;

engine::Task<std::vector<offline::ConflictRow>> ConflictService::conflicts() {
  auto listing = offline::listConflicts(database_());
  co_return co_await listing;
}

engine::Task<std::optional<json>> ConflictService::conflictRow(std::string table, std::string id) {
  auto reading = offline::loadConflictRow(database_(), std::move(table), std::move(id));
  co_return co_await reading;
}

// Being a coroutine, this delivers a failure to get the store to whoever awaits the task.
engine::Task<void> ConflictService::keepLocal(std::string table, std::string id) {
  auto writing = offline::keepLocalVersion(database_(), std::move(table), std::move(id));
  co_await writing;
}

engine::Task<void> ConflictService::useServer(std::string table, std::string id, std::optional<json> serverVersion) {
  auto writing = offline::useServerVersion(database_(), std::move(table), std::move(id), std::move(serverVersion));
  co_await writing;
}

std::shared_ptr<ConflictService> createConflictService(platform::Ref) {
  // Passing a function defers the lookup, so creating the service needs no open store.
  return std::make_shared<ConflictService>([] { return offline::LocalDatabase::database(); });
}

}  // namespace hub::sync
