/*
 * Fills the local farms table for the on-device tools, trying the ordinary pull first and asking
 * for the farm list directly only when no synced farm is counted afterwards. The outermost
 * function runs this beside the sync passes and turns each outcome other than a completed run into
 * an exception.
 */
#include "features/farms/data/farm_catch_up.h"

#include <iterator>
#include <vector>

#include "core/network/farm_paths.h"
#include "core/offline/local_owner.h"
#include "core/offline/sync_pull.h"
#include "core/offline/sync_state.h"
#include "platform/sqlite/database.h"

namespace hub::farms {

using nlohmann::json;

engine::Task<int> countSyncedFarms(offline::SyncPass& pass) {
  if (!pass.db) co_return 0;
  std::string where = "server_id IS NOT NULL AND deleted_at IS NULL";
  platform::sqlite::Args args;
  // The owner limit is added to the condition and its arguments together, so the SQL text is
  // joined only after this call.
  offline::LocalOwner::restrict(where, args);
  auto read = pass.db->rawQuery("SELECT COUNT(*) AS n FROM farms WHERE " + where, args);
  platform::sqlite::Rows rows = co_await read;
  co_return rows.empty() ? 0 : rows[0]["n"].get<int>();
}

engine::Task<int> pullFarmsUntilCached(offline::SyncPass& pass) {
  auto pull = offline::pullChanges(pass, "farms");
  co_await pull;
  auto counting = countSyncedFarms(pass);
  const int synced = co_await counting;
  if (synced > 0) co_return synced;
  // This asks for one page of at most 100 farms: the aim is a cache that is not empty, not a
  // complete one.
  auto get = pass.client->get(farm_paths::farms(), {{"page", "1"}, {"page_size", "100"}});
  ApiResponse answer = co_await get;
  json items = offline::pageItemsOf(answer.data);
  auto merge = offline::mergeRecordsFromServer(
      pass, "farms", std::vector<json>(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())));
  co_await merge;
  // Counted again rather than taken from the number of items, because the count applies the owner
  // and deletion conditions.
  auto recount = countSyncedFarms(pass);
  co_return co_await recount;
}

engine::Task<int> ensureFarmsCachedFromServer(offline::SyncService& sync) {
  int synced = 0;
  // The lambda writes to this coroutine's own variable, which stays alive while the coroutine
  // waits below.
  auto running = sync.runBesidePasses([&synced](offline::SyncPass& pass) -> engine::Task<void> {
    auto pull = pullFarmsUntilCached(pass);
    synced = co_await pull;
  });
  switch (co_await running) {
    case offline::BesidePasses::ran: co_return synced;
    case offline::BesidePasses::noDatabase:
      throw offline::SyncStateError("Local storage is not available on this platform.");
    case offline::BesidePasses::offline: throw offline::SyncStateError("offline");
    case offline::BesidePasses::noSession: break;
  }
  throw offline::SyncStateError("Sign in again to sync your farms for AI Tools.");
}

}  // namespace hub::farms
