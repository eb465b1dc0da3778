/*
 * Reads the server's lead list in pages of 100, merges each record into the device's store, and
 * moves the stored mark once the last page has gone through.
 */
#include "features/crm/data/crm_lead_pull.h"

#include <vector>

#include "core/offline/own_create_lookup.h"
#include "core/offline/sync_pull.h"
#include "engine/async/clock.h"
#include "features/crm/data/crm_lead_local_repository.h"
#include "features/crm/data/crm_offline_entities.h"

namespace hub::crm {

using nlohmann::json;

engine::Task<void> pullCrmLeads(offline::SyncPass& pass) {
  if (!pass.client || !pass.db) co_return;
  // Taken before the first request, so a lead changed on the server while the pages are being read
  // still falls after the mark and is asked for again.
  const std::int64_t started = engine::Clock::current().nowMillis();
  try {
    auto markRead = pass.book.lastSyncTimestamp("crm_leads");
    auto mark = co_await markRead;
    for (int page = 1;; ++page) {
      QueryParameters q = {{"page", std::to_string(page)}, {"page_size", "100"}};
      if (mark) q.emplace_back("updated_since", offline::utcIso(*mark));
      auto get = pass.client->get("/crm/leads", q);
      ApiResponse answer = co_await get;
      json items = offline::pageItemsOf(answer.data);
      auto checking = offline::ownCreatesAwaitingLookup(pass, crmLeadOfflineEntity(),
                                                        std::vector<json>(items.begin(), items.end()));
      const std::vector<bool> awaiting = co_await checking;
      for (size_t i = 0; i < items.size(); ++i) {
        if (awaiting[i]) continue;  // adopted by the next push's lookup
        auto upsert = offline::crmLeadLocalRepository().upsertFromServer(items[i]);
        co_await upsert;
      }
      auto total = offline::pageTotalOf(answer.data);
      // With a total of 250, pages 1 and 2 reach 100 and 200 and the loop goes on; page 3 reaches
      // 300 and ends it. An answer without a total ends the walk after its page.
      if (items.empty() || !total || static_cast<std::int64_t>(page) * 100 >= *total) break;
      offline::checkPullPageCap(page, "/crm/leads");
    }
    auto moved = pass.book.updateLastSyncTimestamp("crm_leads", started - offline::kSyncMarkMarginMillis);
    co_await moved;
  } catch (...) {
  }
}

}  // namespace hub::crm
