#include "features/marketplace/presentation/providers/catalogue_list_provider.h"

#include "core/offline/sync_table_changes.h"
#include "features/marketplace/data/marketplace_service.h"
#include "features/marketplace/data/product_offline_entity.h"

namespace hub::marketplace {

using nlohmann::json;

platform::ListSource<json, CatalogueQuery> catalogueSource(platform::Ref ref, bool myProducts) {
  auto service = ref.watch(marketplaceServiceProvider);
  platform::ListSource<json, CatalogueQuery> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [service](CatalogueQuery query, int page) -> engine::Task<platform::ListPage<json>> {
    query.page = page;
    auto fetching = service->listProducts(query);
    const json answer = co_await fetching;
    platform::ListPage<json> shown{.rows = serverCatalogueItems(answer)};
    const std::int64_t total = catalogueTotal(answer, shown.rows.size());
    shown.total = total;
    shown.hasMore = std::int64_t(page) * kCataloguePageSize < total;
    co_return shown;
  };
  if (!myProducts) return source;
  source.local = [service](CatalogueQuery query) -> engine::Task<std::vector<json>> {
    auto reading = service->localCatalogueEntries();
    query.page = 1;
    const auto entries = co_await reading;
    co_return shownLocalEntries(entries, query);
  };
  source.merge = [](const CatalogueQuery& query, const std::vector<json>& local, std::vector<json> server) {
    auto products = mergeCatalogue(local, std::move(server));
    sortCatalogue(products, query.sort);
    return products;
  };
  source.tables = {productOfflineEntity().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::marketplace
