/*
 * Shows the flagged knowledge entries a page at a time and sends the moderator's decision on each.
 * The state subscribes to the list provider and opens the list, then opens it again whenever the
 * session changes. Rows become cards whose two buttons both lead to review, which sends the
 * decision, confirms it and loads the shown page again. Retry, refresh, paging and review all load
 * through goToPage on the same notifier, so the provider holds the only copy of the page number
 * and rows.
 */
#include "features/admin/presentation/pages/admin_knowledge_page.h"

#include <algorithm>

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_moderation_service.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/admin_review_lists.h"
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

class AdminKnowledgePageState final : public platform::ConsumerState<AdminKnowledgePage> {
 public:
  // The list is subscribed to before it is opened, and both subscriptions are members, so they
  // last as long as this state. The list's listener is empty because drawing is done by the watch
  // in build; the subscription itself is what matters.
  void initState() override {
    keepList_ = ref().listenManual(knowledgeFlagsListProvider, [](const auto&, const auto&) {});
    flags().open();
    // Any change of the session opens the list again, so rows loaded for one user aren't simply
    // kept for the next.
    keepSession_ = ref().listenManual(authProvider, [this](const auto&, const AuthState&) { flags().open(); });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    ref.watch(authProvider);
    const auto& shown = ref.watch(knowledgeFlagsListProvider);
    Node body =
        widgets::listStateView(shown, {.loadingMessage = "Loading flags\u2026", .onRetry = [this] { reload(); }},
                               [&](const platform::ListState<KnowledgeFlag>& s) { return list(context, s); });
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Knowledge moderation",
              .leading = widgets::appBarBackButton(context, kAdminDashboardLocation),
              .actions = {IconButton({.onPressed = [this] { reload(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = std::move(body)});
  }

 private:
  KnowledgeFlagsList& flags() { return ref().notifier(knowledgeFlagsListProvider); }
  // Held to at least 1, so a list whose page is still 0 asks for the first page.
  int shownPage() { return std::max(1, ref().read(knowledgeFlagsListProvider).page); }
  // The page number stays, even when that page comes back empty.
  void reload() { detach(flags().goToPage(shownPage())); }

  Node list(BuildContext& context, const platform::ListState<KnowledgeFlag>& s) {
    // Returning here leaves out the footer and the pull-to-refresh wrapper; the app bar's refresh
    // button still works on an empty list.
    if (s.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "flag", .title = "No pending flags", .message = "Flagged knowledge content will appear here"});
    std::vector<Node> cards;
    for (const KnowledgeFlag& flag : s.rows()) cards.push_back(card(context, flag));
    // The footer's callbacks capture this number by value and step from the page that was drawn:
    // on page 3 they ask for 2 and 4. A missing total is passed as 0.
    const int page = std::max(1, s.page);
    cards.push_back(make<AdminPaginatedFooter>(
        AdminPaginatedFooterProps{.page = page,
                                  .total = s.total.value_or(0),
                                  .pageSize = kConsolePageSize,
                                  .onPrevious = [this, page] { detach(flags().goToPage(page - 1)); },
                                  .onNext = [this, page] { detach(flags().goToPage(page + 1)); }}));
    // Returns the load itself instead of detaching it, so the refresh gesture can follow it to its
    // end.
    return Refresh({.onRefresh = [this] { return flags().goToPage(shownPage()); }},
                   ListView(std::move(cards), EdgeInsets::all(12)));
  }

  Node card(BuildContext& context, const KnowledgeFlag& flag) {
    const auto& th = theme::themeOf(context);
    std::vector<Node> column{Text(flag.targetText(), {.style = th.textTheme.titleSmall}),
                             Text("Reason: " + flag.reason)};
    if (flag.details) column.push_back(Text(*flag.details));
    // Without an id there is nothing to send a decision for: both actions and the key stay empty,
    // though the buttons are still drawn.
    Action dismiss, hide;
    std::string key;
    if (flag.id) {
      const std::int64_t id = *flag.id;
      dismiss = [this, id] { return review(id, "dismiss"); };
      hide = [this, id] { return review(id, "hide"); };
      // Both buttons get the same key, such as review_flag/12 for flag 12, because they are two
      // answers to one flag.
      key = "review_flag/" + std::to_string(id);
    }
    column.push_back(
        Row({.spacing = 8},
            {Expanded(TonalButton({.action = dismiss, .label = "Dismiss", .icon = "check", .actionKey = key})),
             Expanded(FilledButton({.action = hide,
                                    .label = "Hide content",
                                    .icon = "visibility_off",
                                    .actionKey = key,
                                    .style = {.background = kConsoleRed, .foreground = Color(0xFFFFFFFF)}}))}));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                        std::move(column)),
        .padding = EdgeInsets::all(16),
        .margin = EdgeInsets::symmetric(0, 4)});
  }

  // The action is taken by value because the coroutine still needs it after its first suspension,
  // to pick the message. Its two values here are "hide" and "dismiss".
  Task<void> review(std::int64_t id, std::string action) {
    auto sending = sendReported(*this, ref().read(adminModerationServiceProvider)->review(id, action), "");
    // A false result ends the review with neither confirmation nor reload, so the card stays as it
    // was.
    if (!co_await sending) co_return;
    showFloatingMessage(context(), {.text = action == "hide" ? "Content hidden" : "Flag dismissed"});
    // Awaited, not detached, so the button's task lasts until the reloaded page has arrived.
    auto reloading = flags().goToPage(shownPage());
    co_await reloading;
  }

  platform::ProviderSubscription keepList_, keepSession_;
};

}  // namespace

std::unique_ptr<StateBase> AdminKnowledgePage::createState() const {
  return std::make_unique<AdminKnowledgePageState>();
}

}  // namespace hub::admin
