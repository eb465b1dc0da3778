#pragma once
// What the demand and price boards share: the filters as chosen, the region
// field, the categories (loaded once per opening; a failure leaves none),
// the board's pages (board_list_provider.h: the latest page asked for is the
// one shown, and a failed load keeps the entries and total it had), and the
// pager under them.

#include <vector>

#include "engine/ui/ui.h"
#include "features/market_intelligence/data/market_intelligence_service.h"
#include "features/market_intelligence/presentation/providers/board_list_provider.h"
#include "features/market_intelligence/presentation/widgets/board_widgets.h"
#include "platform/state/ui/consumer.h"

namespace hub::market_intelligence {

template <typename Page>
class BoardPageState : public platform::ConsumerState<Page> {
 protected:
  using Shown = platform::ListState<BoardEntry>;

  BoardFilters filters_;
  engine::TextEditingController region_;
  std::vector<MarketCategory> categories_;

  virtual BoardKind kind() const = 0;

  void initState() override {
    keepBoard_ = this->ref().listenManual(boardListProvider(kind()), [](const auto&, const auto&) {});
    engine::detach(loadCategories());
    board().open(applied());
  }

  BoardList& board() { return this->ref().notifier(boardListProvider(kind())); }
  Shown watchBoard(platform::WidgetRef& ref) { return ref.watch(boardListProvider(kind())); }

  // The filters as chosen, with the region typed.
  BoardFilters applied() const {
    BoardFilters filters = filters_;
    filters.region = region_.text();
    return filters;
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

  // The page shown, with the filters as chosen now.
  void reload() {
    const int page = this->ref().read(boardListProvider(kind())).page;
    engine::detach(board().setQuery(applied(), page));
  }
  void reloadFromFirstPage() { engine::detach(board().setQuery(applied())); }
  engine::Task<void> refresh() {
    auto loading = board().setQuery(applied(), this->ref().read(boardListProvider(kind())).page);
    co_await loading;
  }

  // Shown whenever the last total answered is above one page, also while a
  // load runs.
  engine::Node pagerBar(const Shown& shown) {
    const int page = std::max(1, shown.page);
    return boardPagerBar(
        boardPager(page, shown.total.value_or(0)), [this, page] { engine::detach(board().goToPage(page - 1)); },
        [this, page] { engine::detach(board().goToPage(page + 1)); });
  }

 private:
  platform::ProviderSubscription keepBoard_;
};

}  // namespace hub::market_intelligence
