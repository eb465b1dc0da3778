#include "features/collaboration/presentation/pages/collaboration_detail_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "features/collaboration/locations/collaboration_locations.h"
#include "features/collaboration/presentation/pages/collaboration_money_actions.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"
#include "features/collaboration/presentation/widgets/collaboration_card.h"
#include "features/collaboration/presentation/widgets/collaboration_tabs.h"
#include "features/collaboration/presentation/widgets/collaboration_tint_band.h"
#include "features/collaboration/presentation/widgets/invite_member_dialog.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::collaboration {
namespace {

using namespace engine;

constexpr int kTabCount = 5;
constexpr Color kWaitingGrey = 0xFF78716C;

class CollaborationDetailPageState final : public platform::ConsumerState<CollaborationDetailPage> {
 public:
  void initState() override {
    keep_ = ref().listenManual(provider(), [](const auto&, const auto&) {});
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
    if (outcome.close) platform::Router::of(context()).popOrGo(kCollaborationsLocation);
  }

  Task<void> invite() {
    auto* notifier = &detail();
    auto asking = showInviteMemberDialog(
        context(), [notifier](std::string email, std::string phone) { return notifier->invite(email, phone); });
    const auto sent = co_await asking;
    if (sent) say(*sent);
  }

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
    std::vector<Node> pages{
        make<MembersTab>(MembersTabProps{
            .collaboration = c, .lists = shown.lists, .owner = owner, .invite = [this] { return invite(); }}),
        money_.contribTab(shown),
        make<ActivityTab>(RecordsTabProps{.lists = shown.lists}),
        money_.salesTab(shown),
        money_.profitTab(shown, owner),
    };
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
    ref.watch(authProvider);
    if (state.isLoading() || (!state.hasValue() && !state.hasError()))
      return Scaffold({.body = padded(widgets::asyncLoadingView({.loadingMessage = "Loading collaboration…"}))});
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
  TabController tabs_{kTabCount, 0};
  CollaborationMoneyActions money_{[this]() -> BuildContext& { return context(); },
                                   [this]() -> CollaborationDetailNotifier& { return detail(); }};
};

}  // namespace

std::unique_ptr<StateBase> CollaborationDetailPage::createState() const {
  return std::make_unique<CollaborationDetailPageState>();
}

}  // namespace hub::collaboration
