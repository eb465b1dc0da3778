/*
 * Supplies the list source behind both boards: the service is looked up once, and each page
 * request goes to the demand or the price endpoint by kind and comes back as rows, total and a
 * has-more flag.
 */
#include "features/market_intelligence/presentation/providers/board_list_provider.h"

#include "features/market_intelligence/data/market_intelligence_service.h"

namespace hub::market_intelligence {

platform::ListSource<BoardEntry, BoardFilters> boardSource(platform::Ref ref, BoardKind kind) {
  auto service = ref.watch(marketIntelligenceServiceProvider);
  platform::ListSource<BoardEntry, BoardFilters> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [service, kind](BoardFilters filters, int page) -> engine::Task<platform::ListPage<BoardEntry>> {
    filters.page = page;
    auto fetching = kind == BoardKind::demand ? service->getDemandBoard(std::move(filters))
                                              : service->getPriceBoard(std::move(filters));
    BoardPage answer = co_await fetching;
    // Widened to 64 bits before multiplying; with a total of 45, page 2 gives 40 < 45 (more), page
    // 3 gives 60 (none).
    const bool more = std::int64_t(page) * kBoardPageSize < answer.total;
    co_return platform::ListPage<BoardEntry>{.rows = std::move(answer.items), .total = answer.total, .hasMore = more};
  };
  return source;
}

}  // namespace hub::market_intelligence
