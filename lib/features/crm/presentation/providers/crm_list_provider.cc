#include "features/crm/presentation/providers/crm_list_provider.h"

#include "core/offline/sync_table_changes.h"
#include "features/crm/data/crm_offline_entities.h"
#include "features/crm/data/crm_service.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::crm {

using nlohmann::json;

namespace {

// The answer's records (contacts: only those with an id) and its total.
platform::ListPage<json> pageOf(const json& answer, int page, bool needsId) {
  platform::ListPage<json> shown;
  if (const json* items = platform::member(answer, "items"); items && items->is_array())
    for (const auto& item : *items)
      if (item.is_object() && (!needsId || platform::optionalInt(item, "id"))) shown.rows.push_back(item);
  const std::int64_t total = platform::optionalInt(answer, "total").value_or(0);
  shown.total = total;
  shown.hasMore = std::int64_t(page) * kCrmListPageSize < total;
  return shown;
}

}  // namespace

CrmListQuery firstCrmListQuery(const CrmListConfig& config) {
  CrmListQuery query;
  if (config.kind != CrmListKind::contacts) return query;
  query.staleDays = config.staleDays;
  query.lifecycle = config.lifecycle;
  return query;
}

platform::ListSource<json, CrmListQuery> crmListSource(platform::Ref ref, CrmListConfig config) {
  auto service = ref.watch(crmServiceProvider);
  platform::ListSource<json, CrmListQuery> source;
  if (config.kind == CrmListKind::contacts) {
    source.paging = platform::ListPaging::numbered;
    source.server = [service](CrmListQuery query, int page) -> engine::Task<platform::ListPage<json>> {
      ContactFilters filters{.search = query.search,
                             .lifecycle = query.lifecycle.value_or(""),
                             .tag = query.tag.value_or(""),
                             .staleDays = query.staleDays,
                             .followUpsDue = query.followUpsDue,
                             .assignedTo = query.assignee};
      auto listing = service->listContacts(page, std::move(filters));
      const json answer = co_await listing;
      co_return pageOf(answer, page, true);
    };
  } else {
    source.server = [service, config](CrmListQuery query, int page) -> engine::Task<platform::ListPage<json>> {
      LeadFilters filters{.search = query.search,
                          .openOnly = config.openOnly || config.staleDays.has_value(),
                          .followUpsDue = config.followUpsDue,
                          .staleDays = config.staleDays,
                          .tag = query.tag.value_or(""),
                          .assignedTo = query.assignee};
      auto listing = service->listLeads(page, kCrmListPageSize, query.stage, std::move(filters));
      const json answer = co_await listing;
      co_return pageOf(answer, page, false);
    };
  }
  source.tables = {crmLeadOfflineEntity().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::crm
