/*
 * Shows two boards of market entries in tabs and lets an admin add or delete entries. The page
 * itself holds only the tab controller; each tab is a list widget whose kind picks its texts, its
 * provider and the board its service calls go to. A tab subscribes to its provider and loads when
 * it is created, and with keepAlive off that happens at each showing. Adding and deleting follow
 * the same path: ask in a dialog, send, stop on failure, then load the shown page again.
 */
#include "features/admin/presentation/pages/admin_market_intelligence_page.h"

#include <algorithm>

#include "engine/ui/ui.h"
#include "features/admin/data/admin_boards_service.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/admin_review_lists.h"
#include "features/admin/presentation/widgets/admin_dialogs.h"
#include "features/admin/presentation/widgets/admin_paginated_footer.h"
#include "features/admin/presentation/widgets/board_entry_dialog.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "features/admin/presentation/widgets/console_send.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// MarketIntelList: one board's list, alive while its tab is shown.
class MarketIntelList final : public StatefulComponent {
 public:
  // The kind is the only difference between the two tabs; everything else is looked up from it.
  explicit MarketIntelList(MarketIntelKind kind) : kind(kind) {}
  MarketIntelKind kind;
  std::unique_ptr<StateBase> createState() const override;
};

class MarketIntelListState final : public platform::ConsumerState<MarketIntelList> {
 public:
  void initState() override {
    // Subscribing comes before the load, so the provider already has a listener when loading
    // starts. The callback is empty since build watches the same provider and does the redrawing.
    keepList_ = ref().listenManual(provider(), [](const auto&, const auto&) {});
    // Loaded afresh whenever the tab is shown, even if the list outlived the last showing.
    detach(entries().load());
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const MarketIntelTexts& texts = marketIntelTexts(widget().kind);
    const auto& shown = ref.watch(provider());
    // The list callback captures by reference, which is enough only because it is used during this
    // call and not stored for later.
    Node body = widgets::listStateView(shown, {.loadingMessage = texts.loading, .onRetry = [this] { reload(); }},
                                       [&](const platform::ListState<BoardEntry>& s) { return list(s); });
    return Scaffold({.body = std::move(body),
                     .floatingButton = ExtendedFloatingButton(
                         {.action = [this] { return addEntry(); }, .label = texts.addLabel, .icon = "add"})});
  }

 private:
  // The decltype names the provider's type without running the call. Writing price there doesn't
  // tie the result to prices: the body passes the widget's own kind, and both kinds share one
  // type.
  decltype(boardEntriesListProvider(MarketIntelKind::price)) provider() const {
    return boardEntriesListProvider(widget().kind);
  }
  BoardEntriesList& entries() { return ref().notifier(provider()); }
  // A page below 1, as before a first load, counts as page 1, so a reload never asks for page 0.
  int shownPage() { return std::max(1, ref().read(provider()).page); }
  // Detached for callers that can't await, here the retry button; the add and delete flows await
  // goToPage themselves.
  void reload() { detach(entries().goToPage(shownPage())); }
  AdminBoardsService& service() { return *ref().read(adminBoardsServiceProvider); }

  Node list(const platform::ListState<BoardEntry>& s) {
    const MarketIntelTexts& texts = marketIntelTexts(widget().kind);
    // The empty state replaces the cards and the footer, but the add button belongs to the
    // Scaffold in build and stays available.
    if (s.empty())
      return make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = texts.icon, .title = texts.emptyTitle, .message = texts.emptyMessage});
    std::vector<Node> cards;
    for (const BoardEntry& entry : s.rows()) cards.push_back(card(entry));
    // Captured by value in both footer callbacks, so they step from the page on screen: from page
    // 2 to 1 or 3.
    const int page = std::max(1, s.page);
    cards.push_back(make<AdminPaginatedFooter>(
        AdminPaginatedFooterProps{.page = page,
                                  .total = s.total.value_or(0),
                                  .pageSize = kConsolePageSize,
                                  .onPrevious = [this, page] { detach(entries().goToPage(page - 1)); },
                                  .onNext = [this, page] { detach(entries().goToPage(page + 1)); }}));
    // Room below the last card for the add button.
    cards.push_back(SizedBox(std::nullopt, 72));
    // The refresh gesture receives the load's task, so it can wait for the load to finish.
    return Refresh({.onRefresh = [this] { return entries().goToPage(shownPage()); }},
                   ListView(std::move(cards), EdgeInsets::all(12)));
  }

  Node card(const BoardEntry& entry) {
    Node trailing;
    // An entry without an id can't be addressed by the service, so its trailing node stays empty
    // and no delete button is offered.
    if (entry.id) {
      // Copied out because the action runs long after the entry reference has gone.
      const std::int64_t id = *entry.id;
      trailing = IconButton(
          {.action = [this, id] { return deleteEntry(id); },
           .icon = "delete",
           .actionKey = std::string("board_delete/") + marketIntelTexts(widget().kind).tab + "/" + std::to_string(id),
           .tooltip = "Delete entry",
           .style = {.foreground = kConsoleRed}});
    }
    // Title wording depends on the board, so the kind is passed along; the subtitle is the same
    // for both.
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = ListTile({.title = Text(entry.title(widget().kind)),
                                                     .subtitle = Text(entry.subtitle()),
                                                     .trailing = std::move(trailing)}),
                                  .margin = EdgeInsets::symmetric(0, 4)});
  }

  Task<void> addEntry() {
    // Read once before the dialog suspends the coroutine, so the form, the draft and the request
    // all concern the same board.
    const MarketIntelKind kind = widget().kind;
    auto asking = showBoardEntryDialog(context(), kind);
    std::optional<BoardEntryInput> input = co_await asking;
    // An empty answer means no input was given; nothing is sent and the list is left alone.
    if (!input) co_return;
    // The current time is taken after the dialog closes, so it reflects when the form was
    // completed, not when it was opened.
    BoardEntryDraft draft = boardEntryDraft(kind, *input, platform::DateTime::now());
    auto sending = sendReported(*this, service().addEntry(kind, std::move(draft)), "");
    // On failure neither the message nor the reload happens.
    if (!co_await sending) co_return;
    showFloatingMessage(context(), {.text = "Entry added"});
    // Loads the page being shown, not page 1, so the new entry appears at once only if it falls on
    // that page.
    auto reloading = entries().goToPage(shownPage());
    co_await reloading;
  }

  Task<void> deleteEntry(std::int64_t id) {
    auto asking = showAdminConfirmDialog(context());
    // Anything but a confirmed answer ends here, before a request is made.
    if (!co_await asking) co_return;
    auto sending = sendReported(*this, service().deleteEntry(widget().kind, id), "");
    if (!co_await sending) co_return;
    // Rows are never removed locally; the card disappears because the page is fetched again, which
    // also brings a fresh total.
    auto reloading = entries().goToPage(shownPage());
    co_await reloading;
  }

  platform::ProviderSubscription keepList_;
};

std::unique_ptr<StateBase> MarketIntelList::createState() const { return std::make_unique<MarketIntelListState>(); }

class AdminMarketIntelligencePageState final : public State<AdminMarketIntelligencePage> {
 public:
  Node build(BuildContext& context) override {
    const auto& price = marketIntelTexts(MarketIntelKind::price);
    const auto& demand = marketIntelTexts(MarketIntelKind::demand);
    return Scaffold({.appBar = AppBar({.titleText = "Market intelligence",
                                       .leading = widgets::appBarBackButton(context, kAdminDashboardLocation),
                                       .bottom = TabBar({.controller = &tabs_,
                                                         .tabs = {{.label = price.tab, .icon = price.icon},
                                                                  {.label = demand.tab, .icon = demand.icon}}})}),
                     // Keyed, so that each showing of a tab makes its list afresh.
                     .body = TabView({.controller = &tabs_,
                                      .children = {make<MarketIntelList>(MarketIntelKind::price).withKey("prices"),
                                                   make<MarketIntelList>(MarketIntelKind::demand).withKey("demand")},
                                      .keepAlive = false})});
  }

 private:
  // Two tabs, starting on the first; the count must match both the tab labels and the TabView's
  // children.
  TabController tabs_{2, 0};
};

}  // namespace

std::unique_ptr<StateBase> AdminMarketIntelligencePage::createState() const {
  return std::make_unique<AdminMarketIntelligencePageState>();
}

}  // namespace hub::admin
