/*
 * Shows the user's collaborations and turns taps into navigation or service calls. The page state
 * subscribes to the list provider and opens the list once in initState; after that build redraws
 * whenever the list or the signed-in user changes. Build hands the list state to listStateView
 * together with cards, which puts the banners above a list or grid whose entries come from card.
 * Creating and a successful answer to an invitation both end in a reload, so rows are never
 * patched here.
 */
#include "features/collaboration/presentation/pages/collaboration_list_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/collaboration/data/collaboration_service.h"
#include "features/collaboration/locations/collaboration_locations.h"
#include "features/collaboration/presentation/providers/collaboration_list_notifier.h"
#include "features/collaboration/presentation/widgets/collaboration_card.h"
#include "features/collaboration/presentation/widgets/collaboration_tint_band.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::collaboration {
namespace {

using namespace engine;
using Shown = platform::ListState<CollaborationListRow>;

constexpr double kGap = 12;
constexpr double kMargin = 16;
// Only the grid fixes a cell shape; the mobile list passes no ratio.
constexpr double kCardAspect = 1.55;
constexpr Color kOfflineGrey = 0xFF78716C;

// A count of 1 gives "You have 1 pending invite." and 3 gives "You have 3 pending invites."; the
// caller shows the banner only above zero.
std::string pendingInvitesText(int count) {
  return "You have " + std::to_string(count) + " pending invite" + (count == 1 ? "" : "s") +
         ". Accept or decline below.";
}

class CollaborationListPageState final : public platform::ConsumerState<CollaborationListPage> {
 public:
  void initState() override {
    // The callback is empty because redraws come from the watch in build; this subscription just
    // holds the provider, and is taken before open() starts work on it.
    keepList_ = ref().listenManual(collaborationListProvider, [](const auto&, const auto&) {});
    list().open();
  }

 private:
  CollaborationList& list() { return ref().notifier(collaborationListProvider); }

  // Reads without watching, so a change of user redraws the page only because build watches
  // authProvider itself. Nobody signed in gives nullopt.
  std::optional<std::int64_t> userId() {
    const auto& user = ref().read(authProvider).user;
    return user ? std::optional<std::int64_t>(user->id) : std::nullopt;
  }

  // The create page, then the list again, however it was left.
  Task<void> create() {
    auto pushing = platform::Router::of(context()).pushAny(kNewCollaborationLocation);
    co_await pushing;
    auto reloading = list().reload();
    co_await reloading;
  }

  void open(const Collaboration& c) {
    // The detail location is built from the id, so a row that has none yet gets a message instead
    // of a page.
    if (!c.id) {
      theme::AppTheme::showErrorSnackBar(context(), "This collaboration is still syncing.");
      return;
    }
    // This method is no coroutine, so the push is left to run by itself; unlike create(), nothing
    // reloads when the detail page closes.
    detach(platform::Router::of(context()).pushAny(collaborationLocation(*c.id)));
  }

  // Takes the id of the user's membership, not of the collaboration. A failed call shows its error
  // and leaves the list as it was; only a successful answer reloads it.
  Task<void> answer(std::int64_t memberId, bool accept) {
    auto service = ref().read(collaborationServiceProvider);
    try {
      auto answering = service->answerInvitation(memberId, accept);
      co_await answering;
    } catch (const Cancelled&) {
      // Passed on so that the handler below does not report a cancelled task to the user as an
      // error.
      throw;
    } catch (...) {
      theme::AppTheme::showErrorSnackBar(context(), "Error: " + formatApiError(std::current_exception()));
      co_return;
    }
    theme::AppTheme::showSuccessSnackBar(context(), accept ? "Invite accepted" : "Invite declined");
    auto reloading = list().reload();
    co_await reloading;
  }

  Node card(const CollaborationListRow& row) {
    const Collaboration& c = row.collaboration;
    // Null when the user has no membership in this collaboration, hence the check before each use
    // below.
    const CollaborationMember* mine = c.memberFor(userId(), false);
    CollaborationCardProps props{.collaboration = c, .invited = mine && mine->invited()};
    // The answer needs a membership id. An invitation without one is still marked as invited, but
    // its card gets no accept or decline handler.
    if (props.invited && mine->id) {
      const std::int64_t memberId = *mine->id;
      props.accept = [this, memberId] { return answer(memberId, true); };
      props.decline = [this, memberId] { return answer(memberId, false); };
      // Accept and decline share one key per membership: member 42 gives "collaboration-invite/42"
      // for both.
      props.actionKey = "collaboration-invite/" + std::to_string(memberId);
    }
    // Captures a copy of the collaboration, since the row behind the reference may be gone by the
    // time of the tap.
    props.onTap = [this, c] { open(c); };
    return make<CollaborationCard>(std::move(props));
  }

  Node emptyList() {
    return ListView({make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
        .icon = "groups",
        .title = "No collaborations yet",
        .message = "Create a collaboration to work with other farmers",
        .action =
            FilledButton({.action = [this] { return create(); }, .label = "Create Collaboration", .icon = "add"})})});
  }

  Node cards(BuildContext& context, const Shown& shown) {
    if (shown.empty()) return emptyList();
    // The item builder captures this handle too, so its rows and the item count come from the same
    // list even after the provider has moved to a newer one.
    const auto rows = shown.shared;
    int invites = 0;
    // Uses the same membership test as card(), so the number in the banner equals the number of
    // cards marked as invited.
    for (const auto& row : *rows)
      if (const auto* mine = row.collaboration.memberFor(userId(), false); mine && mine->invited()) ++invites;
    std::vector<Node> column;
    // The first row's mark stands for the whole list; later rows are not looked at.
    if (!rows->empty() && rows->front().offlineCopy)
      column.push_back(
          Padding(EdgeInsets::ltrb(kMargin, kMargin, kMargin, 0),
                  CollaborationTintBand(context, "cloud_off", "Offline: showing collaborations saved on this device",
                                        kOfflineGrey)));
    if (invites > 0)
      column.push_back(
          Padding(EdgeInsets::ltrb(kMargin, kMargin, kMargin, 0),
                  CollaborationTintBand(context, "mail", pendingInvitesText(invites), kCollaborationOrange)));
    // Keys follow the record rather than its position, so a card keeps its identity when rows
    // move. The server id wins, then the local id, and a row with neither stays unkeyed. A row
    // keyed by its local id therefore changes key once it receives a server id.
    const IndexedBuilder item = [this, rows](BuildContext&, int i) -> Node {
      const auto& row = (*rows)[std::size_t(i)];
      Node built = card(row);
      if (row.collaboration.id) return std::move(built).withKey(Key(*row.collaboration.id));
      return row.collaboration.localId ? std::move(built).withKey(Key(*row.collaboration.localId)) : built;
    };
    const int count = int(rows->size());
    // Filled by one of the two branches: spaced rows on mobile, otherwise a grid with 1, 2 or 3
    // columns depending on the breakpoint.
    Node list;
    if (widgets::Breakpoints::isMobile(context))
      list = ListBuilder({.padding = EdgeInsets::all(kMargin),
                          .itemCount = count,
                          .itemBuilder = item,
                          .separatorBuilder = [](BuildContext&, int) { return SizedBox(0, kGap); }});
    else
      list = Grid({.crossAxisCount = widgets::Breakpoints::gridCrossAxisCount(context, 1, 2, 3),
                   .childAspectRatio = kCardAspect,
                   .mainAxisSpacing = kGap,
                   .crossAxisSpacing = kGap,
                   .padding = EdgeInsets::all(kMargin),
                   .scrollable = true,
                   .itemCount = count,
                   .itemBuilder = item});
    // Gives the scrolling part the height left under the banners, which stay in place while it
    // scrolls.
    column.push_back(Expanded(std::move(list)));
    return Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown& shown = ref.watch(collaborationListProvider);
    // The value is dropped on purpose: watching makes a change of user rebuild the cards, whose
    // invitation state depends on userId().
    ref.watch(authProvider);
    Node body = widgets::listStateView(
        shown,
        {.loadingMessage = "Loading collaborations…",
         .onRetry = [this] { detach(list().reload()); },
         .errorText = [](std::exception_ptr) { return std::string("Failed to load collaborations"); }},
        [&](const Shown& s) { return cards(context, s); });
    // The page padding is zero because the list, the grid and the banners bring their own kMargin.
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "Collaborations",
                     .actions = {IconButton(
                         {.action = [this] { return create(); }, .icon = "add", .tooltip = "Create Collaboration"})}}),
         .body = make<widgets::QuorvelPagePadding>(
             widgets::QuorvelPagePaddingProps{.child = std::move(body), .padding = EdgeInsets::all(0)}),
         .floatingButton =
             ExtendedFloatingButton({.action = [this] { return create(); }, .label = "Create", .icon = "add"})});
  }

  // Lives as long as the page state, and with it the hold on the list provider.
  platform::ProviderSubscription keepList_;
};

}  // namespace

std::unique_ptr<StateBase> CollaborationListPage::createState() const {
  return std::make_unique<CollaborationListPageState>();
}

}  // namespace hub::collaboration
