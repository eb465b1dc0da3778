/*
 * Turns a list configuration into the source that the CRM list reads its pages from. The
 * configuration picks the contacts or the leads request, the query's filters are translated into
 * that request, and the answer becomes a list page with a flag for more rows.
 */
#include "features/crm/presentation/providers/crm_list_provider.h"

#include "core/offline/sync_table_changes.h"
#include "features/crm/data/crm_offline_entities.h"
#include "features/crm/data/crm_service.h"

namespace hub::crm {

namespace {

platform::ListPage<CrmListRow> shownPage(CrmRowsPage answer, int page) {
  platform::ListPage<CrmListRow> shown;
  // Counted from the rows that came, not the page size: offline the first
  // page holds every kept lead, and no page follows it.
  shown.hasMore = std::int64_t(page - 1) * kCrmListPageSize + std::int64_t(answer.rows.size()) < answer.total;
  shown.rows = std::move(answer.rows);
  shown.total = answer.total;
  return shown;
}

}  // namespace

CrmListQuery firstCrmListQuery(const CrmListConfig& config) {
  CrmListQuery query;
  // The leads start with an empty query: their fixed filters are read from the configuration on
  // each request.
  if (config.kind != CrmListKind::contacts) return query;
  query.staleDays = config.staleDays;
  query.lifecycle = config.lifecycle;
  return query;
}

platform::ListSource<CrmListRow, CrmListQuery> crmListSource(platform::Ref ref, CrmListConfig config) {
  auto service = ref.watch(crmServiceProvider);
  platform::ListSource<CrmListRow, CrmListQuery> source;
  if (config.kind == CrmListKind::contacts) {
    source.paging = platform::ListPaging::numbered;
    source.server = [service](CrmListQuery query, int page) -> engine::Task<platform::ListPage<CrmListRow>> {
      ContactFilters filters{.search = query.search,
                             .lifecycle = query.lifecycle.value_or(""),
                             .tag = query.tag.value_or(""),
                             .staleDays = query.staleDays,
                             .followUpsDue = query.followUpsDue,
                             .assignedTo = query.assignee};
      auto listing = service->listContactRows(page, std::move(filters));
      co_return shownPage(co_await listing, page);
    };
  } else {
    // The configuration is captured by value, since requests run after this function has returned.
    source.server = [service, config](CrmListQuery query, int page) -> engine::Task<platform::ListPage<CrmListRow>> {
      LeadFilters filters{.search = query.search,
                          .openOnly = config.openOnly || config.staleDays.has_value(),
                          .followUpsDue = config.followUpsDue,
                          .staleDays = config.staleDays,
                          .tag = query.tag.value_or(""),
                          .assignedTo = query.assignee};
      auto listing = service->listLeadRows(page, kCrmListPageSize, query.stage, std::move(filters));
      co_return shownPage(co_await listing, page);
    };
  }
  // A sync that touches this table concerns both lists, so it is set for either kind.
  source.tables = {crmLeadOfflineEntity().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::crm
