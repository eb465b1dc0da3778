/*
 * Feeds the clients list page by page from the client service, converting each answer's items to
 * records.
 */
#include "features/booking/presentation/providers/client_list_provider.h"

namespace hub::booking {

platform::ListSource<ClientRecord, ClientListQuery> clientListSource(platform::Ref ref) {
  auto service = ref.watch(farmerClientServiceProvider);
  platform::ListSource<ClientRecord, ClientListQuery> source;
  source.server = [service](ClientListQuery query, int page) -> engine::Task<platform::ListPage<ClientRecord>> {
    auto listing = service->listClientsPage(page, kClientListPageSize, std::move(query));
    ClientPage answer = co_await listing;
    platform::ListPage<ClientRecord> shown{.rows = recordsOf<ClientRecord>(answer.items), .total = answer.total};
    // Widened to 64 bits before multiplying, so a high page number cannot overflow int. A total of
    // 40 ends at page 2, as 40 < 40 is false.
    shown.hasMore = std::int64_t(page) * kClientListPageSize < answer.total;
    co_return shown;
  };
  return source;
}

}  // namespace hub::booking
