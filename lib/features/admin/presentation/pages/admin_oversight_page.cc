/*
 * Shows oversight records in tabs and lets posts be deleted where the tab permits it.
 * AdminOversightPageState builds the tab bar and one OversightListTab per entry of
 * oversightTabs(), and a single TabController links the two. A tab's state finds its list through
 * the provider for the tab's endpoint, keeps it subscribed, loads it when the tab is shown and
 * moves through it page by page. After a deletion the page on view is requested again, so the
 * cards and the total come from a new answer.
 */
#include "features/admin/presentation/pages/admin_oversight_page.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_oversight_service.h"
#include "features/admin/domain/oversight_tabs.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/admin_review_lists.h"
#include "features/admin/presentation/widgets/admin_dialogs.h"
#include "features/admin/presentation/widgets/admin_paginated_footer.h"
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

// Caps the total given to the footer at 199,980 records, which is 9999 pages of 20. With a total
// of 250,000 the footer still counts pages up to 9999.
constexpr std::int64_t kMostRecordsPaged = 9999 * 20;

Task<bool> confirmPostDelete(BuildContext& context) {
  return showAdminDeleteDialog(context, "Delete post?", "This cannot be undone.");
}

// OversightListTab: one tab's list, alive while the tab is shown.
class OversightListTab final : public StatefulComponent {
 public:
  explicit OversightListTab(OversightTab tab) : tab(std::move(tab)) {}
  OversightTab tab;
  std::unique_ptr<StateBase> createState() const override;
};

class OversightListTabState final : public platform::ConsumerState<OversightListTab> {
 public:
  // Subscribes before loading, so the list already has a listener when the load begins. The
  // callback is empty because build does the watching; what matters here is holding the
  // subscription.
  void initState() override {
    keepList_ = ref().listenManual(provider(), [](const auto&, const auto&) {});
    // Loaded afresh whenever the tab is shown, even if the list outlived the last showing.
    detach(records().load());
  }

  Node build(BuildContext&, platform::WidgetRef& ref) override {
    const auto& shown = ref.watch(provider());
    return widgets::listStateView(shown, {.loadingMessage = "Loading\u2026", .onRetry = [this] { reload(); }},
                                  [&](const platform::ListState<OversightRecord>& s) { return list(s); });
  }

 private:
  // The endpoint is the provider's argument, so tabs with different endpoints have separate lists.
  // decltype takes the type from the call itself, so it follows a change to oversightListProvider.
  decltype(oversightListProvider(std::string())) provider() const {
    return oversightListProvider(widget().tab.endpoint);
  }
  OversightList& records() { return ref().notifier(provider()); }
  // The page number to ask for again, raised to 1 when the state holds less: 0 gives 1, and 3
  // stays 3.
  int shownPage() { return std::max(1, ref().read(provider()).page); }
  void reload() { detach(records().goToPage(shownPage())); }

  // An empty list gets a message and no footer. Otherwise the footer is the last entry in the
  // scrolling list, after the cards.
  Node list(const platform::ListState<OversightRecord>& s) {
    if (s.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "inbox", .title = "Nothing here yet", .message = "No records match this oversight view."});
    std::vector<Node> cards;
    for (const OversightRecord& record : s.rows()) cards.push_back(card(record));
    // Captured by value in both footer handlers, so they move relative to the page these cards
    // were built for: with page 3 shown, they ask for 2 and 4.
    const int page = std::max(1, s.page);
    cards.push_back(make<AdminPaginatedFooter>(
        AdminPaginatedFooterProps{.page = page,
                                  .total = std::min(s.total.value_or(0), kMostRecordsPaged),
                                  .pageSize = 20,
                                  .onPrevious = [this, page] { detach(records().goToPage(page - 1)); },
                                  .onNext = [this, page] { detach(records().goToPage(page + 1)); }}));
    return ListView(std::move(cards), EdgeInsets::all(12));
  }

  Node card(const OversightRecord& record) {
    Node trailing;
    // Deletion needs both a tab that permits it and a record with an id; otherwise trailing stays
    // empty. The id is copied out because the handler runs after the record reference has gone.
    if (widget().tab.canDeletePosts && record.id) {
      const std::int64_t id = *record.id;
      trailing = IconButton({.action = [this, id] { return deletePost(id); },
                             .icon = "delete",
                             .actionKey = "delete_post/" + std::to_string(id),
                             .tooltip = "Delete post",
                             .style = {.foreground = kConsoleRed}});
    }
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = ListTile({.title = Text(record.title),
                                                     .subtitle = record.details.empty() ? Node{} : Text(record.details),
                                                     .trailing = std::move(trailing)}),
                                  .margin = EdgeInsets::symmetric(0, 4)});
  }

  // Confirms, sends, then reloads. A declined confirmation or a failed request leaves the list as
  // it is.
  Task<void> deletePost(std::int64_t id) {
    auto asking = confirmPostDelete(context());
    if (!co_await asking) co_return;
    auto sending = sendReported(*this, ref().read(adminOversightServiceProvider)->deletePost(id), "");
    if (!co_await sending) co_return;
    // shownPage() is read after the request has finished, so a change of page made in the meantime
    // is respected.
    auto reloading = records().goToPage(shownPage());
    co_await reloading;
  }

  // Holds the subscription made in initState for as long as this state lives.
  platform::ProviderSubscription keepList_;
};

std::unique_ptr<StateBase> OversightListTab::createState() const { return std::make_unique<OversightListTabState>(); }

class AdminOversightPageState final : public State<AdminOversightPage> {
 public:
  // Sets the tab before the first build, so the page opens on the one the route asked for.
  void initState() override { tabs_.setIndex(AdminOversightPage::tabIndexForSlug(widget().tab)); }

  Node build(BuildContext& context) override {
    std::vector<TabItem> labels;
    std::vector<Node> views;
    for (const OversightTab& tab : oversightTabs()) {
      labels.push_back({.label = tab.label});
      // Keyed, so that each showing of a tab makes its list afresh.
      views.push_back(make<OversightListTab>(tab).withKey("oversight/" + tab.slug));
    }
    // With keepAlive off, a tab that is left loses its state; coming back runs initState again and
    // with it a new load.
    return Scaffold(
        {.appBar = AppBar({.titleText = "Platform oversight",
                           .leading = widgets::appBarBackButton(context, kAdminDashboardLocation),
                           .bottom = TabBar({.controller = &tabs_, .tabs = std::move(labels), .scrollable = true})}),
         .body = TabView({.controller = &tabs_, .children = std::move(views), .keepAlive = false})});
  }

 private:
  // The size comes from the same oversightTabs() that build loops over, which keeps the
  // controller, the labels and the views equal in number.
  TabController tabs_{int(oversightTabs().size()), 0};
};

}  // namespace

// Passes a missing slug on as a null pointer. Otherwise the pointer leads into the caller's
// string, which lasts for the length of the call.
int AdminOversightPage::tabIndexForSlug(const std::optional<std::string>& slug) {
  return oversightTabIndexForSlug(slug ? &*slug : nullptr);
}

std::unique_ptr<StateBase> AdminOversightPage::createState() const {
  return std::make_unique<AdminOversightPageState>();
}

}  // namespace hub::admin
