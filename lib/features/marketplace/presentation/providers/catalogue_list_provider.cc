/*
 * Builds the source that a numbered catalogue list loads from. Both lists ask the marketplace
 * service for a server page; the seller's own list also reads entries from this device, merges
 * them with the server rows and sorts the result. The closures share the one service obtained
 * through the watched provider.
 */
#include "features/marketplace/presentation/providers/catalogue_list_provider.h"

#include "core/offline/sync_table_changes.h"
#include "features/marketplace/data/marketplace_service.h"
#include "features/marketplace/data/product_offline_entity.h"

namespace hub::marketplace {

using Entries = std::vector<CatalogueEntry>;

platform::ListSource<CatalogueEntry, CatalogueQuery> catalogueSource(platform::Ref ref, bool myProducts) {
  auto service = ref.watch(marketplaceServiceProvider);
  platform::ListSource<CatalogueEntry, CatalogueQuery> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [service](CatalogueQuery query, int page) -> engine::Task<platform::ListPage<CatalogueEntry>> {
    query.page = page;
    auto fetching = service->listProducts(query);
    auto answer = co_await fetching;
    platform::ListPage<CatalogueEntry> shown{.rows = std::move(answer.items), .total = answer.total};
    // Pages count from 1, so a total that exactly fills the current page reports no further one.
    shown.hasMore = std::int64_t(page) * kCataloguePageSize < answer.total;
    co_return shown;
  };
  if (!myProducts) return source;
  source.local = [service](CatalogueQuery query) -> engine::Task<Entries> {
    auto reading = service->localCatalogueEntries();
    query.page = 1;
    const auto entries = co_await reading;
    co_return shownLocalEntries(entries, query);
  };
  // The combined rows are sorted again, because merging local entries can break the server's
  // order.
  source.merge = [](const CatalogueQuery& query, const Entries& local, Entries server) {
    auto products = mergeCatalogue(local, std::move(server));
    sortCatalogue(products, query.sort);
    return products;
  };
  source.tables = {productOfflineEntity().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::marketplace
