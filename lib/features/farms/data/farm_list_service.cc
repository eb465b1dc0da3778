/*
 * Reads the farmer's farms from the device and from the server, either as JSON maps or as the
 * smaller records the list and pickers show. Reading the device turns a failure into an empty
 * list, while errors of a server request reach the caller. The single-request server methods share
 * listAnswer and differ in strictness: serverFarms keeps items without an id and repeated ones,
 * serverFarmsInOrder drops the former and folds the latter. The entry and choice methods are built
 * on these two.
 */
#include "features/farms/data/farm_list_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/local_row_error.h"
#include "core/offline/row_values.h"
#include "core/offline/sync_status.h"
#include "features/farms/data/farm_list_merge.h"
#include "features/farms/data/farm_local_repository.h"
#include "platform/json/json_values.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/prepared_statement.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farms {

engine::Task<std::vector<nlohmann::json>> FarmListService::localFarms() {
  std::vector<nlohmann::json> maps;
  try {
    offline::FarmLocalRepository repo;
    auto reading = repo.getAllLocal();
    for (const auto& farm : co_await reading) maps.push_back(farm.toApiMap());
  } catch (...) {
    // A failure halfway through the conversion would leave some farms behind; clearing makes the
    // result all or nothing.
    maps.clear();
  }
  co_return maps;
}

engine::Task<nlohmann::json> FarmListService::listAnswer() {
  // The copy in the coroutine's frame keeps the client alive during the request, even if the
  // service is released meanwhile.
  auto api = api_;
  auto request = api->get("/farmers/farms");
  ApiResponse answer = co_await request;
  co_return std::move(answer.data);
}

// With the default of 50 pages of 100, at most 5000 farms are read.
engine::Task<std::vector<nlohmann::json>> FarmListService::everyServerFarm(int maxPages) {
  auto reading = analytics::fetchAllPagedFarmItems(api_, "/farmers/farms", {}, maxPages);
  co_return co_await reading;
}

engine::Task<std::vector<nlohmann::json>> FarmListService::serverFarms() {
  auto asking = listAnswer();
  const nlohmann::json body = co_await asking;
  const nlohmann::json* items = body.is_object() ? platform::member(body, "items") : nullptr;
  // A missing or null "items" passes and gives an empty list; a value of another type, such as an
  // object, fails.
  if (items && !items->is_null() && !items->is_array()) throw std::runtime_error("Unexpected farm list answer");
  std::vector<nlohmann::json> farms;
  if (items && items->is_array())
    for (const nlohmann::json& item : *items) {
      if (!item.is_object()) throw std::runtime_error("Unexpected farm in the farm list");
      farms.push_back(item);
    }
  co_return farms;
}

engine::Task<std::vector<nlohmann::json>> FarmListService::serverFarmsInOrder() {
  auto asking = listAnswer();
  const nlohmann::json answer = co_await asking;
  // The namespace is needed: the bare name would find this member function instead of the free one
  // that takes the answer.
  co_return farms::serverFarmsInOrder(answer);
}

namespace {
// The columns a list entry shows, as getAllLocal's farm reads them.
constexpr const char* kEntryColumns = "id, server_id, name, status, location, total_area, sync_status";

// The column numbers follow the order of kEntryColumns, so a change to one must be made in the
// other.
offline::LocalFarm entryFieldsOf(const platform::sqlite::PreparedStatement& row) {
  offline::LocalFarm farm;
  // The local id is checked but not stored, as an entry does not show it. A throw here abandons
  // the whole read rather than skipping the row.
  if (!offline::optionalTextOf(row.column(0), "id")) throw offline::LocalRowError("column id does not hold text");
  farm.serverId = offline::optionalIntOf(row.column(1), "server_id");
  auto name = offline::optionalTextOf(row.column(2), "name");
  if (!name) throw offline::LocalRowError("column name does not hold text");
  farm.name = std::move(*name);
  farm.status = offline::optionalTextOf(row.column(3), "status");
  farm.location = offline::optionalTextOf(row.column(4), "location");
  farm.totalArea = offline::optionalRealOf(row.column(5), "total_area");
  farm.syncStatus = offline::syncStatusFromColumn(row.column(6));
  return farm;
}
}  // namespace

// Read and made into entries on the database's thread from the columns an
// entry shows: two thousand farms make no row of every column and no work on
// the main loop, which is painting the first screen meanwhile.
engine::Task<std::vector<FarmListEntry>> FarmListService::localFarmEntries() {
  std::vector<FarmListEntry> entries;
  // Without a ready database the answer is an empty list, not an error.
  auto db = offline::LocalDatabase::databaseIfReady();
  if (!db) co_return entries;
  // There is no condition on server_id, so farms not yet uploaded are listed as well.
  std::string where = "deleted_at IS NULL";
  platform::sqlite::Args args;
  offline::LocalOwner::restrict(where, args);
  std::string sql = std::string("SELECT ") + kEntryColumns + " FROM " + offline::FarmLocalRepository().tableName() +
                    " WHERE " + where + " ORDER BY updated_at DESC";
  try {
    // The lambda takes over the SQL text and the arguments because it runs on the database's
    // thread; only the finished entries come back.
    auto reading = db->read([sql = std::move(sql), args = std::move(args)](platform::sqlite::SqlExecutor& ex) {
      auto statement = ex.prepare(sql);
      statement.bindAll(args);
      std::vector<FarmListEntry> read;
      while (statement.step()) read.push_back(FarmListEntry::fromLocal(entryFieldsOf(statement)));
      return read;
    });
    entries = co_await reading;
  } catch (...) {
    entries.clear();
  }
  co_return entries;
}

engine::Task<std::vector<FarmListEntry>> FarmListService::serverFarmEntries() {
  // Taking the farms from serverFarmsInOrder means that each has an integer id and appears once,
  // so mergeFarmEntries can match them all by serverId.
  auto asking = serverFarmsInOrder();
  std::vector<FarmListEntry> entries;
  for (const auto& farm : co_await asking) entries.push_back(FarmListEntry::fromJson(farm));
  co_return entries;
}

engine::Task<std::vector<FarmChoice>> FarmListService::openableServerFarms() {
  // Uses the lenient read, so a farm whose id is not an integer is left out here, where
  // serverFarmsInOrder would fail the whole list.
  auto asking = serverFarms();
  std::vector<FarmChoice> choices;
  for (const auto& farm : co_await asking)
    if (const nlohmann::json* id = platform::member(farm, "id"); id && id->is_number_integer()) {
      const nlohmann::json* name = platform::member(farm, "name");
      // Unlike FarmChoice::forSwitcher, this does not look at "farm_id" or "farm_name".
      choices.push_back({.id = id->get<std::int64_t>(),
                         .label = name && !name->is_null() ? platform::textAsReceived(*name) : "Farm"});
    }
  co_return choices;
}

std::shared_ptr<FarmListService> createFarmListService(platform::Ref ref) {
  return std::make_shared<FarmListService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farms
