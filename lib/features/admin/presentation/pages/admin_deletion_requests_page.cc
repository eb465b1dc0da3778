/*
 * Lists account deletion requests page by page and lets a permitted viewer approve one after a
 * confirmation. The state opens the shared list when it starts and again whenever the session
 * changes, while build watches that list and draws its loading, error, empty and filled forms.
 * Permission is asked twice: build uses the listing right to choose between the list and a notice,
 * and approve checks its own right just before sending. A successful approval reloads the list
 * instead of editing the rows in place.
 */
#include "features/admin/presentation/pages/admin_deletion_requests_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/providers/admin_console_lists.h"
#include "features/admin/presentation/widgets/admin_paginated_footer.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// Covers seeing the list only. Approving is a separate action in the permission table, so a viewer
// who passes here can still be stopped in approve.
bool mayReview(const ConsoleViewer& viewer) {
  return ConsolePermissions::allows(ConsoleAction::ListDeletionRequests, viewer);
}

class AdminDeletionRequestsPageState final : public platform::ConsumerState<AdminDeletionRequestsPage> {
 public:
  void initState() override {
    // The callback is empty because build does the drawing through its own watch; what matters is
    // that the state holds a subscription from before the first open until it is destroyed.
    keepList_ = ref().listenManual(deletionRequestsProvider, [](const auto&, const auto&) {});
    // The list asks the permission table before it sends: for anyone but a
    // super admin it sends nothing, and another user signing in loads it again.
    requests().open();
    // Another user signing in resets the list: it loads again for them.
    keepSession_ = ref().listenManual(authProvider, [this](const auto&, const AuthState&) { requests().open(); });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    ref.watch(authProvider);  // the viewer and the list are the session's: built afresh for another user
    const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
    // Returns before the list is watched, so for such a viewer changes in the list do not rebuild
    // this page.
    if (!mayReview(viewer))
      return Scaffold(
          {.appBar = AppBar({.titleText = "Deletion requests",
                             .leading = widgets::appBarBackButton(context, kAdminDashboardLocation)}),
           .body = Center(Padding(EdgeInsets::all(24), Text("Only super admins can review account deletion requests.",
                                                            {.align = TextAlign::Center})))});
    // The error text is fixed and ignores the exception, unlike a failed approval, which shows the
    // formatted error. The row builder captures by reference and is meant for use during this
    // build only.
    const auto& shown = ref.watch(deletionRequestsProvider);
    Node body = widgets::listStateView(
        shown,
        {.loadingMessage = "Loading...",
         .onRetry = [this] { refresh(); },
         .errorText = [](std::exception_ptr) { return std::string("Failed to load deletion requests"); }},
        [&](const platform::ListState<DeletionRequest>& s) { return list(context, s); });
    return Scaffold({.appBar = AppBar({.titleText = "Deletion requests",
                                       .leading = widgets::appBarBackButton(context, "/admin"),
                                       .actions = {IconButton(
                                           {.onPressed = [this] { platform::Router::of(this->context()).go("/admin"); },
                                            .icon = "home",
                                            .tooltip = "Admin Home"})}}),
                     .body = std::move(body)});
  }

 private:
  DeletionRequestsList& requests() { return ref().notifier(deletionRequestsProvider); }
  // Detached because the retry button and approve have nothing to do once the load has started;
  // the result shows through the watched list.
  void refresh() { detach(requests().load()); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  // An empty list gets the inbox picture alone, without a footer; otherwise the footer is the last
  // item of the scrolling list, after the cards.
  Node list(BuildContext& context, const platform::ListState<DeletionRequest>& s) {
    const auto& th = theme::themeOf(context);
    if (s.empty())
      return Center(Column(
          {.size = MainAxisSize::Min, .spacing = 12},
          {Icon("inbox", {.size = 64, .color = th.colorScheme.onSurfaceVariant}), Text("No deletion requests")}));
    std::vector<Node> cards;
    for (const auto& request : s.rows()) cards.push_back(card(context, request));
    // A page number below 1 is shown as 1, and the footer's buttons count from that corrected
    // number.
    const int page = std::max(1, s.page);
    // A missing total counts as 0, and a large one is capped at 999 full pages. With 20 rows a
    // page the cap is 999 * 20 = 19980, so a total of 25000 is passed on as 19980.
    cards.push_back(make<AdminPaginatedFooter>(AdminPaginatedFooterProps{
        .page = page,
        .total = std::min<std::int64_t>(s.total.value_or(0), 999 * std::int64_t(kConsolePageSize)),
        .pageSize = kConsolePageSize,
        .prefix = "",
        .onPrevious = [this, page] { detach(requests().goToPage(page - 1)); },
        .onNext = [this, page] { detach(requests().goToPage(page + 1)); }}));
    return ListView(std::move(cards), EdgeInsets::all(12));
  }

  Node card(BuildContext& context, const DeletionRequest& request) {
    const auto& scheme = theme::themeOf(context).colorScheme;
    Node trailing;
    // A request without an id cannot be named to the server, so its card is still shown but
    // trailing stays empty and there is no button.
    if (request.id) {
      // Copied out because the closure runs on a later tap, when the row that request refers to
      // may have been replaced by a reload.
      const std::int64_t id = *request.id;
      trailing = FilledButton({.action = [this, id] { return approve(id); },
                               .label = "Approve & delete",
                               .actionKey = consoleActionKey(ConsoleAction::ApproveDeletionRequest, id),
                               .style = {.background = scheme.error, .foreground = Color(0xFFFFFFFF)}});
    }
    // Kept in a local so it is computed once; an empty subtitle gives an empty node instead of a
    // blank line of text.
    const std::string subtitle = request.subtitle();
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile({.title = Text(request.title(), {.maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                           .subtitle = subtitle.empty()
                                           ? Node{}
                                           : Text(subtitle, {.maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                           .trailing = std::move(trailing)}),
        .margin = EdgeInsets::symmetric(0, 4)});
  }

  // Runs in the order confirm, check the right, send, report, reload. Each early exit leaves the
  // list as it was.
  Task<void> approve(std::int64_t id) {
    // The buttons pop through the dialog's own context c, and the value they pop is what the await
    // below receives.
    auto asking = showDialog<bool>(context(), [](BuildContext& c) {
      const auto& scheme = theme::themeOf(c).colorScheme;
      return AlertDialog("Approve deletion", "This will permanently delete the user. This action cannot be undone.",
                         {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                          FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                                        .label = "Delete user",
                                        .style = {.background = scheme.error, .foreground = Color(0xFFFFFFFF)}})});
    });
    const std::optional<bool> yes = co_await asking;
    // Closing without an answer gives no value and counts as Cancel, so only an explicit true goes
    // on.
    if (!yes.value_or(false)) co_return;
    // The viewer is read again here because the session can change while the dialog is open.
    if (!ConsolePermissions::allows(ConsoleAction::ApproveDeletionRequest, ref().read(consoleViewerProvider)))
      co_return;
    try {
      auto sending = ref().read(adminUsersServiceProvider)->approveDeletionRequest(id);
      co_await sending;
    } catch (const Cancelled&) {
      // Cancellation is passed on, not reported: without this handler ahead of the catch-all, it
      // would show up as an error message.
      throw;
    } catch (...) {
      message("Error: " + formatApiError(std::current_exception()));
      co_return;
    }
    // Reached only when the request did not throw; the reload then asks for the current rows.
    message("User deleted");
    refresh();
  }

  // Members, so both last as long as the state. The session callback captures this and must not
  // outlive it.
  platform::ProviderSubscription keepList_, keepSession_;
};

}  // namespace

std::unique_ptr<StateBase> AdminDeletionRequestsPage::createState() const {
  return std::make_unique<AdminDeletionRequestsPageState>();
}

}  // namespace hub::admin
