/*
 * Shows one collaboration as a loading view, an error view with a retry, an invitation to answer,
 * or five tabs. The build method picks the view from the detail notifier's state, and the tabs
 * hand the user's actions back to the page as callbacks. Many actions follow one path: take the
 * notifier, open a dialog whose callback runs the action on it, await the result and show its
 * message with say. The contribution, sales and profit tabs come from money_, which works on the
 * same context and notifier.
 */
#include "features/collaboration/presentation/pages/collaboration_detail_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "features/collaboration/locations/collaboration_locations.h"
#include "features/collaboration/presentation/pages/collaboration_money_actions.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"
#include "features/collaboration/presentation/providers/collaboration_governance_actions.h"
#include "features/collaboration/presentation/providers/collaboration_record_actions.h"
#include "features/collaboration/presentation/widgets/activity_tab.h"
#include "features/collaboration/presentation/widgets/collaboration_card.h"
#include "features/collaboration/presentation/widgets/collaboration_tint_band.h"
#include "features/collaboration/presentation/widgets/governance_dialogs.h"
#include "features/collaboration/presentation/widgets/invite_member_dialog.h"
#include "features/collaboration/presentation/widgets/members_tab.h"
#include "features/collaboration/presentation/widgets/record_dialogs.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::collaboration {
namespace {

using namespace engine;

// Has to equal the number of pages and of labels in tabs, which share one controller.
constexpr int kTabCount = 5;
constexpr Color kWaitingGrey = 0xFF78716C;

class CollaborationDetailPageState final : public platform::ConsumerState<CollaborationDetailPage> {
 public:
  void initState() override {
    // The listener does nothing; the subscription is what counts, held in keep_ so that the
    // provider has a listener from before the first load until the page's state goes.
    keep_ = ref().listenManual(provider(), [](const auto&, const auto&) {});
    // initState cannot wait for the load, so it runs detached and build shows its progress from
    // the notifier's state.
    detach(detail().loadAll());
  }

 private:
  platform::NotifierProvider<CollaborationDetailNotifier> provider() {
    return collaborationDetailProvider(widget().collaborationId);
  }
  CollaborationDetailNotifier& detail() { return ref().notifier(provider()); }

  void say(const std::string& message) {
    if (!message.empty()) showFloatingMessage(context(), {.text = message});
  }

  Task<void> answer(bool accept) {
    auto answering = detail().answerInvitation(accept);
    const CollaborationOutcome outcome = co_await answering;
    say(outcome.message);
    // The message goes out first, while the page is still in place; then the page gives way to the
    // list.
    if (outcome.close) platform::Router::of(context()).popOrGo(kCollaborationsLocation);
  }

  Task<void> invite() {
    // The dialog's callback gets the notifier and not the page, so sending an invitation doesn't
    // read the page's state or context. The other dialog actions below do the same.
    auto* notifier = &detail();
    auto asking = showInviteMemberDialog(
        context(), [notifier](std::string email, std::string phone) { return notifier->invite(email, phone); });
    const auto sent = co_await asking;
    if (sent) say(*sent);
  }

  // The Activity tab's actions.
  std::string currency() {
    // Before a load has succeeded there is no currency to read; MWK stands in, the same default
    // that LocalCollaboration carries.
    const auto& state = ref().read(provider());
    return state.hasValue() ? state.value()->collaboration.currency : std::string("MWK");
  }
  // Needs no currency, unlike addLoss and addActivityRecord: a hatch entry holds a count and
  // notes, no amount of money.
  Task<void> addHatch() {
    auto* d = &detail();
    auto asking = showHatchRecordDialog(context(), [d](HatchEntry e) { return recordHatch(*d, std::move(e)); });
    const auto message = co_await asking;
    if (message) say(*message);
  }
  Task<void> addLoss() {
    auto* d = &detail();
    auto asking =
        showLossRecordDialog(context(), currency(), [d](LossEntry e) { return recordLoss(*d, std::move(e)); });
    const auto message = co_await asking;
    if (message) say(*message);
  }
  Task<void> addActivityRecord() {
    auto* d = &detail();
    auto asking =
        showAddActivityDialog(context(), currency(), [d](ActivityEntry e) { return addActivity(*d, std::move(e)); });
    const auto message = co_await asking;
    if (message) say(*message);
  }
  // Takes the record by value: the tab passes a reference, and the dialog stays open across the
  // await. The edit is addressed by the record's id, so without one no dialog opens.
  Task<void> editActivityRecord(ActivityRecord record) {
    if (!record.id) co_return;
    auto* d = &detail();
    const std::int64_t id = *record.id;
    auto asking = showEditActivityDialog(context(), record,
                                         [d, id](ActivityEntry e) { return editActivity(*d, id, std::move(e)); });
    const auto message = co_await asking;
    if (message) say(*message);
  }
  Task<void> deleteActivityRecord(ActivityRecord record) {
    if (!record.id) co_return;
    auto* d = &detail();
    const std::int64_t id = *record.id;
    // The deletion is handed over as a callback and not called here, so that the question comes
    // first. When no outcome comes back, nothing is said.
    auto asking = askThenRun(
        context(), "This cannot be undone.", "Delete", true, [d, id] { return deleteActivity(*d, id); },
        "Delete activity?");
    const auto outcome = co_await asking;
    if (outcome) say(outcome->message);
  }

  // The Members tab's governance actions.
  Task<void> reviewChange(std::int64_t changeId) {
    // The change is read before the dialog opens, so that there are details to show. When they
    // cannot be had, the message is shown and the review ends here.
    auto reading = reviewPendingChange(detail(), changeId);
    ReviewOutcome review = co_await reading;
    if (!review.detail) {
      say(review.message);
      co_return;
    }
    auto* d = &detail();
    auto asking = showPendingChangeReview(context(), std::move(*review.detail),
                                          [d, changeId] { return approvePendingChange(*d, changeId); });
    const auto outcome = co_await asking;
    if (outcome) say(outcome->message);
  }
  // The name only words the question; the request itself goes by the user's id, so equal names
  // don't matter to it.
  Task<void> askRemoval(std::int64_t userId, std::string name) {
    auto* d = &detail();
    auto asking = askThenRun(context(), askRemoveMember(name), "Remove", true,
                             [d, userId] { return requestMemberRemoval(*d, userId); });
    const auto outcome = co_await asking;
    if (outcome) say(outcome->message);
  }
  Task<void> askDeletion() {
    auto* d = &detail();
    auto asking =
        askThenRun(context(), kAskRequestDeletion, "Request delete", true, [d] { return requestDeletion(*d); });
    const auto outcome = co_await asking;
    if (outcome) say(outcome->message);
  }
  Task<void> answerDeletionRequest(std::int64_t requestId, bool approve) {
    // Approving is asked about once more, rejecting goes out at once.
    if (approve) {
      auto* d = &detail();
      auto asking = askThenRun(context(), kAskApproveDeletion, "Approve", true,
                               [d, requestId] { return answerDeletion(*d, requestId, true); });
      const auto outcome = co_await asking;
      if (outcome) say(outcome->message);
      co_return;
    }
    auto answering = answerDeletion(detail(), requestId, false);
    const RecordOutcome outcome = co_await answering;
    say(outcome.message);
  }
  Task<void> answerRemovalRequest(std::int64_t requestId, bool approve) {
    auto answering = answerRemoval(detail(), requestId, approve);
    const RecordOutcome outcome = co_await answering;
    say(outcome.message);
  }
  Task<void> changeSettings(std::optional<std::string> status, std::optional<std::string> mode) {
    auto updating = detail().updateSettings(std::move(status), std::move(mode));
    const CollaborationOutcome outcome = co_await updating;
    say(outcome.message);
  }

  // The callbacks hold this, so they are valid as long as the page's state. Accept and decline,
  // like the approve and reject pairs, are one method called with true or false.
  // approvePendingChange opens the review first instead of approving at once.
  Node membersTab(const CollaborationDetail& shown, bool owner, bool invited) {
    return make<MembersTab>(MembersTabProps{
        .collaboration = shown.collaboration,
        .governance = governanceRecords(shown.lists),
        .owner = owner,
        .invited = invited,
        .viewerId = detail().userId(),
        .invite = [this] { return invite(); },
        .accept = [this] { return answer(true); },
        .decline = [this] { return answer(false); },
        .updateSettings = [this](std::optional<std::string> s,
                                 std::optional<std::string> m) { return changeSettings(std::move(s), std::move(m)); },
        .setManualPercentages = [this] { return money_.setManualPercentages(); },
        .requestDeletion = [this] { return askDeletion(); },
        .approveDeletion = [this](std::int64_t id) { return answerDeletionRequest(id, true); },
        .rejectDeletion = [this](std::int64_t id) { return answerDeletionRequest(id, false); },
        .requestRemoval = [this](std::int64_t user, std::string name) { return askRemoval(user, std::move(name)); },
        .approveRemoval = [this](std::int64_t id) { return answerRemovalRequest(id, true); },
        .rejectRemoval = [this](std::int64_t id) { return answerRemovalRequest(id, false); },
        .approvePendingChange = [this](std::int64_t id) { return reviewChange(id); }});
  }

  // The three add callbacks start their task detached and give nothing back, while edit and delete
  // return theirs to the tab. The records are gathered from the lists of the loaded detail.
  Node activityTab(const CollaborationDetail& shown) {
    return make<ActivityTab>(
        ActivityTabProps{.records = activityTabRecords(shown.lists),
                         .addActivity = [this] { detach(addActivityRecord()); },
                         .addHatch = [this] { detach(addHatch()); },
                         .addLoss = [this] { detach(addLoss()); },
                         .editActivity = [this](const ActivityRecord& r) { return editActivityRecord(r); },
                         .deleteActivity = [this](const ActivityRecord& r) { return deleteActivityRecord(r); }});
  }

  // Shared by the invitation page and the band above the tabs; both buttons end in answer, which
  // leaves the page when the outcome asks for it.
  std::vector<Node> answerButtons() {
    const Color error = theme::themeOf(context()).colorScheme.error;
    return {FilledButton({.action = [this] { return answer(true); },
                          .label = "Accept",
                          .icon = "check",
                          .actionKey = "collaboration-answer",
                          .style = {.background = kCollaborationGreen, .foreground = colors::white}}),
            OutlinedButton({.action = [this] { return answer(false); },
                            .label = "Decline",
                            .icon = "close",
                            .actionKey = "collaboration-answer",
                            .style = {.foreground = error, .borderColor = error}})};
  }

  Node padded(Node child) {
    return make<widgets::QuorvelPagePadding>(
        widgets::QuorvelPagePaddingProps{.child = std::move(child), .padding = EdgeInsets::all(0)});
  }

  // A long name is cut on one line: the bar never grows the window.
  AppBarProps appBar(const std::string& title) {
    return {.title = Text(title, {.style = theme::themeOf(context()).textTheme.titleLarge,
                                  .maxLines = 1,
                                  .overflow = TextOverflow::Ellipsis}),
            .titleText = title,
            .leading = widgets::appBarBackButton(context(), kCollaborationsLocation)};
  }

  // Uses nothing of the detail but the name: the viewer gets the question and none of the records.
  Node invitedView(const CollaborationDetail& shown) {
    Node card = CollaborationTintBand(
        context(), "mail", "You've been invited to this collaboration. Accept to see details and participate.",
        kCollaborationOrange, answerButtons());
    return Scaffold({.appBar = AppBar(appBar(shown.collaboration.name)),
                     .body = padded(ListView({card}, EdgeInsets::ltrb(24, 48, 24, 24)))});
  }

  Node tabs(const CollaborationDetail& shown) {
    const Collaboration& c = shown.collaboration;
    const auto user = detail().userId();
    // Can be null when no member matches the viewer, so each use below tests it first.
    const CollaborationMember* mine = c.memberFor(user, true);
    std::vector<Node> column;
    if (mine && mine->invited())
      column.push_back(Padding(
          EdgeInsets::ltrb(16, 12, 16, 0),
          CollaborationTintBand(context(), "mail",
                                "You've been invited to this collaboration. Accept to participate and access all "
                                "features.",
                                kCollaborationOrange, answerButtons())));
    if (shown.changesWaiting)
      column.push_back(Padding(
          EdgeInsets::ltrb(16, 12, 16, 0),
          CollaborationTintBand(context(), "cloud_upload", "Changes saved on this device wait to sync", kWaitingGrey)));
    const bool owner = c.ownedBy(user);
    // The order here must match the labels in the bar below, as both follow tabs_ by index: 0 is
    // Members, 2 Activity, 4 Profit. A page moved without its label would open under the wrong
    // name.
    std::vector<Node> pages{membersTab(shown, owner, mine && mine->invited()), money_.contribTab(shown),
                            activityTab(shown), money_.salesTab(shown), money_.profitTab(shown, owner)};
    column.push_back(Expanded(TabView({.controller = &tabs_, .children = std::move(pages), .keepAlive = false})));
    AppBarProps bar = appBar(c.name);
    bar.actions = {
        IconButton({.onPressed = [this] { detach(detail().loadAll()); }, .icon = "refresh", .tooltip = "Refresh"})};
    bar.bottom = TabBar({.controller = &tabs_,
                         .tabs = {{.label = "Members"},
                                  {.label = "Contrib"},
                                  {.label = "Activity"},
                                  {.label = "Sales"},
                                  {.label = "Profit"}},
                         .scrollable = false});
    return Scaffold({.appBar = AppBar(std::move(bar)),
                     .body = padded(Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column)))});
  }

  Node build(BuildContext&, platform::WidgetRef& ref) override {
    const CollaborationDetailState& state = ref.watch(provider());
    // The value isn't used: watching rebuilds the page when the session changes, because the user
    // id behind owner and mine is read without a watch.
    ref.watch(authProvider);
    // The isLoading test comes first, so the loading view is shown even when an earlier value is
    // held. A state with neither value nor error counts as loading too.
    if (state.isLoading() || (!state.hasValue() && !state.hasError()))
      return Scaffold({.body = padded(widgets::asyncLoadingView({.loadingMessage = "Loading collaboration…"}))});
    // An error gets its view only when there is no value; with both, the value is shown.
    if (!state.hasValue())
      return Scaffold(
          {.appBar = AppBar(appBar("Collaboration")),
           .body = padded(widgets::asyncErrorView(
               state.error(),
               {.onRetry = [this] { detach(detail().loadAll()); },
                .errorText = [](std::exception_ptr) { return std::string("Failed to load collaboration"); }}))});
    const CollaborationDetail& shown = *state.value();
    return shown.invitedView ? invitedView(shown) : tabs(shown);
  }

  platform::ProviderSubscription keep_;
  // Lives in the state and not in build, so the chosen tab outlasts rebuilds and reloads; it
  // starts at 0, Members.
  TabController tabs_{kTabCount, 0};
  // Given functions, not references, so the context and the notifier are looked up when they are
  // used and not while the state is being constructed, before initState.
  CollaborationMoneyActions money_{[this]() -> BuildContext& { return context(); },
                                   [this]() -> CollaborationDetailNotifier& { return detail(); }};
};

}  // namespace

std::unique_ptr<StateBase> CollaborationDetailPage::createState() const {
  return std::make_unique<CollaborationDetailPageState>();
}

}  // namespace hub::collaboration
