#pragma once
// MarketIntelligenceService: the demand board, the price board and the
// marketplace categories they filter by. It hands back the decoded answers
// and catches nothing; the boards decide what a failure shows.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/market_intelligence/data/board_entries.h"
#include "platform/state/provider.h"

namespace hub::market_intelligence {

class MarketIntelligenceService {
 public:
  explicit MarketIntelligenceService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/marketplace/categories": the array of category records (null reads
  // as none); any other answer raises.
  engine::Task<std::vector<MarketCategory>> getCategories();

  // GET "/market-intelligence/demand-board" and "/market-intelligence/price-board"
  // with the query of `boardQuery`: one page of entries and the board's total.
  engine::Task<BoardPage> getDemandBoard(BoardFilters filters);
  engine::Task<BoardPage> getPriceBoard(BoardFilters filters);

  // POST of a new entry to either board; the answer is not read.
  engine::Task<void> postDemand(nlohmann::ordered_json body);
  engine::Task<void> addPriceEntry(nlohmann::ordered_json body);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<MarketIntelligenceService> createMarketIntelligenceService(platform::Ref ref);

inline const auto marketIntelligenceServiceProvider = platform::Provider<std::shared_ptr<MarketIntelligenceService>>(
    createMarketIntelligenceService, "marketIntelligenceServiceProvider");

}  // namespace hub::market_intelligence
