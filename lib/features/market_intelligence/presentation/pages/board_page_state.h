#pragma once
// What the demand and price boards share: the filters and the page, the
// region field, the categories (loaded once per opening; a failure leaves
// none), one page of the board as an AsyncValue, and the pager under it.
// Loads are not serialised: the answer that arrives last is shown, and a
// failed load keeps the entries and total it had.

#include <vector>

#include "engine/ui/ui.h"
#include "features/market_intelligence/data/market_intelligence_service.h"
#include "features/market_intelligence/presentation/widgets/board_widgets.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"

namespace hub::market_intelligence {

template <typename Page>
class BoardPageState : public platform::ConsumerState<Page> {
 protected:
  BoardFilters filters_;
  engine::TextEditingController region_;
  std::vector<MarketCategory> categories_;
  platform::AsyncValue<BoardPage> board_ = platform::AsyncValue<BoardPage>::loading();

  // The board's request for `filters`.
  virtual engine::Task<BoardPage> fetch(MarketIntelligenceService& service, BoardFilters filters) = 0;

  void initState() override {
    engine::detach(loadCategories());
    engine::detach(load());
  }

  engine::Task<void> loadCategories() {
    try {
      auto service = this->ref().read(marketIntelligenceServiceProvider);
      auto loading = service->getCategories();
      auto categories = co_await loading;
      this->setState([&] { categories_ = std::move(categories); });
    } catch (const engine::Cancelled&) {
      throw;
    } catch (...) {
    }
  }

  engine::Task<void> load() {
    this->setState([this] { board_ = board_.asReloading(); });
    BoardFilters filters = filters_;
    filters.region = region_.text();
    try {
      auto service = this->ref().read(marketIntelligenceServiceProvider);
      auto loading = fetch(*service, std::move(filters));
      auto page = co_await loading;
      this->setState([&] { board_ = platform::AsyncValue<BoardPage>::data(std::move(page)); });
    } catch (const engine::Cancelled&) {
      throw;
    } catch (...) {
      auto error = std::current_exception();
      this->setState([&] { board_ = board_.withError(error); });
    }
  }

  void reload() { engine::detach(load()); }
  void reloadFromFirstPage() {
    filters_.page = 1;
    reload();
  }
  engine::Task<void> refresh() {
    auto loading = load();
    co_await loading;
  }

  // Shown whenever the last total answered is above one page, also while a
  // load runs.
  engine::Node pagerBar() {
    const std::int64_t total = board_.value() ? board_.value()->total : 0;
    return boardPagerBar(
        boardPager(filters_.page, total),
        [this] {
          --filters_.page;
          reload();
        },
        [this] {
          ++filters_.page;
          reload();
        });
  }
};

}  // namespace hub::market_intelligence
