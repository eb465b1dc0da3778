#pragma once
// FeedLotService: the feed-lot endpoints of one farm's records. It checks the
// shape of the answers, hands back the back end's objects and catches
// nothing; pages decide what a failure shows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/feed_records/data/feed_lot.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "platform/state/provider.h"

namespace hub::feed_records {

class FeedLotService {
 public:
  explicit FeedLotService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET ".../feed-lots" with "page" and "page_size": the objects of `items`
  // (missing counts as none) and `total` when the answer carries it.
  struct LotPage {
    std::vector<FeedLot> lots;
    std::optional<std::int64_t> total;
  };
  engine::Task<LotPage> listLots(std::int64_t farmId, int page, int pageSize);
  // GET ".../feed-lots/<id>": the lot; an answer that is not an object raises.
  engine::Task<FeedLot> lot(std::int64_t farmId, std::int64_t lotId);
  // GET ".../feed-lots/<id>/analytics": an answer that is not an object raises.
  engine::Task<FeedLotAnalytics> analytics(std::int64_t farmId, std::int64_t lotId);
  // GET ".../feed-lots/aggregate" of the window from `startDate` to `endDate`
  // ("start_date", "end_date", as the caller formats them): the lots
  // attributed to it. The body as received; the caller reads an answer that
  // is no object as no lots.
  engine::Task<nlohmann::json> aggregate(std::int64_t farmId, std::string startDate, std::string endDate);
  // POST ".../feed-lots" with the lot's body (feedLotCreateBody).
  engine::Task<void> create(std::int64_t farmId, NewFeedLot lot);
  // PATCH ".../feed-lots/<id>" with the change's body (feedLotEditBody).
  engine::Task<void> update(std::int64_t farmId, std::int64_t lotId, FeedLotChange change);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FeedLotService> createFeedLotService(platform::Ref ref);

inline const auto feedLotServiceProvider =
    platform::Provider<std::shared_ptr<FeedLotService>>(createFeedLotService, "feedLotServiceProvider");

}  // namespace hub::feed_records
