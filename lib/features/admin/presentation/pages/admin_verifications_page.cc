/*
 * Draws the queue of pending verifications as cards and runs the decisions taken on them. The
 * rows, page number and total live in verificationQueueProvider: initState subscribes to it and
 * opens it, build watches it, and the state object keeps no copy. Data comes down from the
 * provider through listStateView to list and card. Control goes back up through the card's
 * buttons, which start coroutines that wait on a dialog or a download. After a confirmed decision
 * the queue is loaded again, and the new list reaches the screen through the watch in build.
 */
#include "features/admin/presentation/pages/admin_verifications_page.h"

#include <algorithm>

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_verifications_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/domain/verification_texts.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/providers/admin_console_lists.h"
#include "features/admin/presentation/widgets/admin_avatar.h"
#include "features/admin/presentation/widgets/admin_paginated_footer.h"
#include "features/admin/presentation/widgets/admin_pill.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "features/admin/presentation/widgets/verification_dialogs.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// A missing name falls back to the account number: userId 42 without a userName reads "User #42".
// An empty name that is present stays empty, since value_or replaces just a missing one.
std::string displayName(const PendingVerificationItem& item) {
  return item.userName.value_or("User #" + std::to_string(item.userId));
}

class AdminVerificationsPageState final : public platform::ConsumerState<AdminVerificationsPage> {
 public:
  void initState() override {
    // The callback is empty because build does the redrawing; this line is there for the
    // subscription itself, which the state holds as a member. It comes before open(), so the list
    // already has a listener when loading begins.
    keepList_ = ref().listenManual(verificationQueueProvider, [](const auto&, const auto&) {});
    queue().open();
    // Another user signing in resets the list: it loads again for them.
    keepSession_ = ref().listenManual(authProvider, [this](const auto&, const AuthState&) { queue().open(); });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    ref.watch(authProvider);  // the viewer and the list are the session's: built afresh for another user
    const auto& shown = ref.watch(verificationQueueProvider);
    // The exception is ignored here, so a failed load shows the same text whatever the cause,
    // while viewDocument adds the formatted error to its message. The last lambda holds context by
    // reference and so must not be kept beyond this build.
    Node body = widgets::listStateView(
        shown,
        {.loadingMessage = "Loading verifications...",
         .onRetry = [this] { refresh(); },
         .errorText = [](std::exception_ptr) { return std::string("Failed to load verifications"); }},
        [&](const platform::ListState<PendingVerificationItem>& s) { return list(context, s); });
    return Scaffold({.appBar = AppBar({.titleText = "Pending verifications",
                                       .leading = widgets::appBarBackButton(context, "/admin"),
                                       .actions = {IconButton(
                                           {.onPressed = [this] { platform::Router::of(this->context()).go("/admin"); },
                                            .icon = "home",
                                            .tooltip = "Admin Home"})}}),
                     .body = std::move(body)});
  }

 private:
  VerificationQueue& queue() { return ref().notifier(verificationQueueProvider); }
  // Starts the load without waiting for it. Callers get no result back: the outcome shows up
  // through the provider that build watches.
  void refresh() { detach(queue().load()); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  Node list(BuildContext& context, const platform::ListState<PendingVerificationItem>& s) {
    const auto& th = theme::themeOf(context);
    if (s.empty())
      return Center(Column({.size = MainAxisSize::Min, .spacing = 12},
                           {Icon("verified_user_outlined", {.size = 64, .color = th.colorScheme.onSurfaceVariant}),
                            Text("No pending verifications")}));
    std::vector<Node> cards;
    // Taken once for the whole list, so that the ages on the cards are measured from the same
    // instant.
    const auto now = platform::DateTime::now();
    // The key is made from the verification's id, not its position, so a card keeps its key when
    // rows above it leave the list.
    for (const auto& item : s.rows())
      cards.push_back(card(context, item, now).withKey("verification/" + std::to_string(item.id)));
    // The footer and its callbacks share this value, held to at least 1. On page 3, Previous asks
    // for page 2 and Next for page 4.
    const int page = std::max(1, s.page);
    // Held to 999 pages however many the server counts.
    const std::int64_t total = std::min<std::int64_t>(s.total.value_or(0), 999 * std::int64_t(kConsolePageSize));
    // A missing total arrives here as 0. With 20 rows a page the cap is 999 * 20 = 19980, so a
    // server count of 50000 is passed on as 19980. The callbacks capture page by value because
    // they run after this function has returned.
    cards.push_back(make<AdminPaginatedFooter>(
        AdminPaginatedFooterProps{.page = page,
                                  .total = total,
                                  .pageSize = kConsolePageSize,
                                  .onPrevious = [this, page] { detach(queue().goToPage(page - 1)); },
                                  .onNext = [this, page] { detach(queue().goToPage(page + 1)); }}));
    return ListView(std::move(cards), EdgeInsets::all(12));
  }

  Node card(BuildContext& context, const PendingVerificationItem& item, const platform::DateTime& now) {
    const auto& th = theme::themeOf(context);
    // These styles are copies of the theme's, so the sizes, weight and colours set below stay
    // within this card and leave the shared theme as it was.
    TextStyle name = th.textTheme.titleMedium;
    name.fontSize = 16;
    name.fontWeight = 600;
    TextStyle email = th.textTheme.bodyMedium;
    email.fontSize = 14;
    email.color = th.colorScheme.onSurfaceVariant;
    TextStyle small = th.textTheme.bodySmall;
    small.fontSize = 12;
    small.color = th.colorScheme.onSurfaceVariant;
    std::vector<Node> who{Text(displayName(item), {.style = name, .maxLines = 1, .overflow = TextOverflow::Ellipsis})};
    // An account without an e-mail address gets a single line beside the avatar, not a blank
    // second one.
    if (item.userEmail)
      who.push_back(Text(*item.userEmail, {.style = email, .maxLines = 1, .overflow = TextOverflow::Ellipsis}));
    // The avatar receives the raw optional name, not the text from displayName, so a missing name
    // still reaches it as missing.
    std::vector<Node> column{
        Row({.spacing = 12},
            {adminAvatar(context, std::nullopt, item.userName),
             Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(who)))}),
        Wrap({.spacing = 8, .runSpacing = 4, .crossAxis = CrossAxisAlignment::Center},
             {make<AdminPill>(AdminPillProps{.label = verificationTypeLabel(item.verificationType),
                                             .color = th.colorScheme.primary,
                                             .compact = true}),
              Text("Submitted " + submittedAgo(item.createdAt, now), {.style = small})})};
    // The button actions run after this build, when the list that item refers to may have been
    // replaced. They therefore capture copies of the id and the name, not the item.
    const std::int64_t id = item.id;
    // The URL decides just whether the button appears. The download itself goes by id through the
    // service in viewDocument.
    if (!item.documentUrl.empty())
      column.push_back(Align(Alignment::centerLeft(),
                             TextButton({.action = [this, id] { return viewDocument(id); },
                                         .label = "View document",
                                         .icon = "visibility",
                                         .actionKey = consoleActionKey(ConsoleAction::ViewVerificationDocument, id)})));
    // Both decisions carry this text to their dialogs, so the admin is asked about the same name
    // that the card shows, fallback included.
    const std::string shownName = displayName(item);
    column.push_back(Row({.mainAxis = MainAxisAlignment::End, .spacing = 8},
                         {TextButton({.action = [this, id, shownName] { return reject(id, shownName); },
                                      .label = "Reject",
                                      .icon = "close",
                                      .actionKey = consoleActionKey(ConsoleAction::RejectVerification, id),
                                      .style = {.foreground = kConsoleRed}}),
                          FilledButton({.action = [this, id, shownName] { return approve(id, shownName); },
                                        .label = "Approve",
                                        .icon = "check",
                                        .actionKey = consoleActionKey(ConsoleAction::ApproveVerification, id)})}));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                        std::move(column)),
        .padding = EdgeInsets::all(16),
        .margin = EdgeInsets::symmetric(0, 6)});
  }

  // Sends nothing itself: the dialog gets the id and the name, and this coroutine acts on its
  // answer. False ends it with no message and no reload. The name is taken by value because the
  // coroutine's own copy has to last across the wait.
  Task<void> approve(std::int64_t id, std::string name) {
    auto asking = showApproveVerificationDialog(context(), id, std::move(name));
    if (!co_await asking) co_return;
    message("Verification approved");
    // The decided row is not removed by hand; the fresh load settles what is listed.
    refresh();
  }

  // Follows the same path as approve with the rejection dialog, so a change to the order of
  // asking, message and reload belongs in both.
  Task<void> reject(std::int64_t id, std::string name) {
    auto asking = showRejectVerificationDialog(context(), id, std::move(name));
    if (!co_await asking) co_return;
    message("Verification rejected");
    refresh();
  }

  Task<void> viewDocument(std::int64_t id) {
    // The permission is checked again at the moment of the tap, since the viewer may have changed
    // after the card was drawn. It uses read, not watch, because this runs outside build. A viewer
    // who is not allowed gets no download and no message.
    if (!ConsolePermissions::allows(ConsoleAction::ViewVerificationDocument, ref().read(consoleViewerProvider)))
      co_return;
    // Declared before the try block so that it outlives it. Showing the document happens after the
    // block, so an error from the viewer is not reported as a failed download.
    VerificationDocument document;
    try {
      auto fetching = ref().read(adminVerificationsServiceProvider)->getDocument(id);
      document = co_await fetching;
    } catch (const Cancelled&) {
      // Cancellation is passed on before the catch-all below can turn it into a failure message.
      throw;
    } catch (...) {
      message("Failed to load document: " + formatApiError(std::current_exception()));
      co_return;
    }
    // A download can succeed and still bring no bytes; that case gets its own message and the
    // viewer is not opened.
    if (document.bytes.empty()) {
      message("Document is empty");
      co_return;
    }
    auto showing = showVerificationDocument(context(), id, std::move(document));
    co_await showing;
  }

  // Members, so that both subscriptions last as long as the page's state. The callback behind
  // keepSession_ captures this, so that subscription must not outlive the state.
  platform::ProviderSubscription keepList_, keepSession_;
};

}  // namespace

std::unique_ptr<StateBase> AdminVerificationsPage::createState() const {
  return std::make_unique<AdminVerificationsPageState>();
}

}  // namespace hub::admin
