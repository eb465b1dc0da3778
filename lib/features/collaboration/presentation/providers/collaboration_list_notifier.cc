/*
 * Supplies the collaboration list with its rows and the rule for joining them. serverRows() gives
 * the server's list or, when offline or unreachable, the device's rows marked offlineCopy;
 * unsentRows() gives those still to be sent. mergeCollaborationLists() reads that mark to decide
 * whether the unsent rows go in front. collaborationListSource() ties these together and names the
 * table whose changes matter.
 */
#include "features/collaboration/presentation/providers/collaboration_list_notifier.h"

#include "core/offline/sync_table_changes.h"
#include "engine/async/life.h"
#include "features/collaboration/data/collaboration_offline_entities.h"
#include "features/collaboration/data/collaboration_service.h"

namespace hub::collaboration {

namespace {

using Rows = std::vector<CollaborationListRow>;

// Gives all rows the same flag, which lets the merge judge a whole list by its first row.
Rows rowsOf(std::vector<Collaboration> items, bool offlineCopy) {
  Rows rows;
  rows.reserve(items.size());
  for (auto& c : items) rows.push_back({std::move(c), offlineCopy});
  return rows;
}

engine::Task<Rows> deviceRows(std::shared_ptr<CollaborationService> service) {
  auto reading = service->cache().localCollaborations();
  auto collaborations = co_await reading;
  co_return rowsOf(std::move(collaborations), true);
}

engine::Task<platform::ListPage<CollaborationListRow>> serverRows(std::shared_ptr<CollaborationService> service) {
  bool online = false;
  try {
    auto asking = service->online();
    online = co_await asking;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    online = true;  // the request itself finds out
  }
  std::exception_ptr failure;
  if (online) {
    try {
      auto asking = service->listCollaborations();
      auto collaborations = co_await asking;
      co_return platform::ListPage<CollaborationListRow>{.rows = rowsOf(std::move(collaborations), false)};
    } catch (const engine::Cancelled&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    // Only an unreachable server leads to the device's rows. Any other failure is rethrown, so an
    // error answer is not hidden behind an offline list.
    if (!unreachable(failure)) std::rethrow_exception(failure);
  }
  auto reading = deviceRows(service);
  auto rows = co_await reading;
  co_return platform::ListPage<CollaborationListRow>{.rows = std::move(rows)};
}

engine::Task<Rows> unsentRows(std::shared_ptr<CollaborationService> service) {
  auto reading = service->cache().unsentCollaborations();
  auto collaborations = co_await reading;
  // False although these rows come from the device: the flag marks a list that stands in for the
  // server's, not where a row is stored.
  co_return rowsOf(std::move(collaborations), false);
}

}  // namespace

Rows mergeCollaborationLists(const Rows& unsent, Rows server) {
  // The device's full list already holds the unsent rows, so adding them would show them twice.
  // With 2 unsent rows and 3 from the server the result is 5, unsent first; if those 3 are offline
  // copies it is just the 3. An empty server list gives the unsent rows alone.
  if (!server.empty() && server.front().offlineCopy) return server;
  Rows rows = unsent;
  rows.insert(rows.end(), std::make_move_iterator(server.begin()), std::make_move_iterator(server.end()));
  return rows;
}

platform::ListSource<CollaborationListRow, std::monostate> collaborationListSource(platform::Ref ref) {
  auto service = ref.watch(collaborationServiceProvider);
  platform::ListSource<CollaborationListRow, std::monostate> source;
  source.paging = platform::ListPaging::numbered;
  // The page number is ignored: each call asks for the full list.
  source.server = [service](std::monostate, int) { return serverRows(service); };
  source.local = [service](std::monostate) { return unsentRows(service); };
  source.merge = [](const std::monostate&, const Rows& local, Rows server) {
    return mergeCollaborationLists(local, std::move(server));
  };
  source.tables = {collaborationOfflineEntity().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::collaboration
