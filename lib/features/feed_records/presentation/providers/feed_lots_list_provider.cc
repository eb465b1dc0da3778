/*
 * Feeds the feed lot list one numbered page at a time. The list source holds the service and calls
 * lotsPage for the farm and page asked for, which also works out whether another page follows.
 */
#include "features/feed_records/presentation/providers/feed_lots_list_provider.h"

#include "features/feed_records/data/feed_lot_service.h"

namespace hub::feed_records {

namespace {

engine::Task<platform::ListPage<FeedLot>> lotsPage(std::shared_ptr<FeedLotService> service, std::int64_t farmId,
                                                   int page) {
  auto request = service->listLots(farmId, page, kFeedLotsPerPage);
  FeedLotService::LotPage answer = co_await request;
  // More lots than one page holds are reached page by page, never left out unseen.
  const bool more = answer.total ? *answer.total > std::int64_t(page) * kFeedLotsPerPage
                                 : answer.lots.size() >= std::size_t(kFeedLotsPerPage);
  // The rows are moved out only here, after their count was used. With a total of 65, page 2 has
  // more (65 > 60) and page 3 has not (65 < 90).
  co_return platform::ListPage<FeedLot>{.rows = std::move(answer.lots), .total = answer.total, .hasMore = more};
}

}  // namespace

platform::ListSource<FeedLot, std::int64_t> feedLotListSource(platform::Ref ref) {
  auto service = ref.watch(feedLotServiceProvider);
  platform::ListSource<FeedLot, std::int64_t> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [service](std::int64_t farmId, int page) { return lotsPage(service, farmId, page); };
  return source;
}

}  // namespace hub::feed_records
