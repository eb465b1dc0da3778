/*
 * Shows the group buys, lets a user join one and lets a farmer start one. build() watches the
 * session for the role and the provider for the list. The dialogs collect input and are given
 * postJoin() or postCreate() to send it; join() and create() await the dialog and invalidate the
 * provider if its result tests true. Cards and the detail sheet both get their join action from
 * joinOf(), so the two follow the same rule.
 */
#include "features/engagement/presentation/pages/group_buys_page.h"

#include "core/network/format_api_error.h"
#include "core/offline/may_already_be_saved.h"
#include "core/session/auth_provider.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/presentation/providers/group_buys_provider.h"
#include "features/engagement/presentation/widgets/group_buy_card.h"
#include "features/engagement/presentation/widgets/group_buy_dialogs.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::engagement {
namespace {

using namespace engine;

class GroupBuysPageState final : public platform::ConsumerState<GroupBuysPage> {
  // Reports through its return value instead of throwing: no value when the service call
  // completes, the error text when it throws. The dialog in join() receives this outcome.
  GroupBuyOutcome postJoin(std::int64_t id, double quantity) {
    try {
      auto service = ref().read(engagementServiceProvider);
      auto joining = service->joinGroupBuy(id, quantity);
      co_await joining;
    } catch (...) {
      co_return "Error: " + formatApiError(std::current_exception());
    }
    co_return std::nullopt;
  }

  GroupBuyOutcome postCreate(GroupBuyDraft draft) {
    const auto auth = ref().read(authProvider);
    if (!auth.user) co_return std::nullopt;
    // The draft was taken by value, so its strings can be moved out. The owner comes from the
    // session and not from the dialog's draft.
    NewGroupBuy buy{.farmerId = auth.user->id,
                    .title = std::move(draft.title),
                    .productId = draft.productId,
                    .targetQuantity = draft.targetQuantity,
                    .unit = std::move(draft.unit)};
    try {
      auto service = ref().read(engagementServiceProvider);
      // The notice callback uses this page's context, hence the whileAlive wrapper around it.
      auto creating = service->startGroupBuy(
          buy, whileAlive([this] { showFloatingMessage(context(), {.text = offline::kMayAlreadyBeSaved}); }));
      co_await creating;
    } catch (...) {
      co_return "Error: " + formatApiError(std::current_exception());
    }
    co_return std::nullopt;
  }

  // The request itself runs inside the dialog through postJoin(); this task waits for the dialog
  // and reloads the list only if the result tests true.
  Task<void> join(std::int64_t id) {
    auto asking = showJoinGroupBuyDialog(context(), [this, id](double quantity) { return postJoin(id, quantity); });
    if (co_await asking) ref().invalidate(groupBuysProvider);
  }

  Task<void> create() {
    auto asking =
        showCreateGroupBuyDialog(context(), [this](GroupBuyDraft draft) { return postCreate(std::move(draft)); });
    if (co_await asking) ref().invalidate(groupBuysProvider);
  }

  Task<void> refresh() {
    ref().invalidate(groupBuysProvider);
    co_return;
  }

  // A buy without an id cannot be joined and yields an empty callback. Otherwise the id is copied,
  // so the callback does not refer back to the list entry.
  Callback joinOf(const GroupBuy& buy) {
    if (!buy.id) return {};
    return [this, id = *buy.id] { detach(join(id)); };
  }

  void showDetail(const GroupBuy& buy) {
    // The buy is captured by value since the sheet is detached and may be built after the list
    // behind the reference has been replaced.
    detach(showModalBottomSheet<bool>(context(),
                                      [this, buy](BuildContext& c) { return groupBuySheet(c, buy, joinOf(buy)); }));
  }

  Node list(BuildContext& context, const std::vector<GroupBuy>& buys, bool farmer) {
    std::vector<Node> children;
    // The placeholder is one of the list's children, so an empty page can still be pulled to
    // refresh. Its text and button depend on the role: a farmer is offered creation, others are
    // pointed to joining.
    if (buys.empty()) {
      Node action;
      if (farmer) action = FilledButton({.onPressed = [this] { detach(create()); }, .label = "Create group buy"});
      children.push_back(make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "groups",
          .title = "No group buys",
          .message = farmer ? "Create a group buy to pool demand" : "Join a group buy to unlock bulk pricing",
          .action = std::move(action)}));
    }
    for (const auto& buy : buys)
      children.push_back(groupBuyCard(context, buy, joinOf(buy), [this, buy] { showDetail(buy); }));
    return Refresh({.onRefresh = [this] { return refresh(); }}, ListView(std::move(children), EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState auth = ref.watch(authProvider);
    // False with no signed-in user as well as for other roles. Because the session is watched, a
    // change of role redraws the page and updates both create buttons.
    const bool farmer = auth.user && auth.user->role == "farmer";
    std::vector<Node> actions;
    if (farmer)
      actions.push_back(
          IconButton({.onPressed = [this] { detach(create()); }, .icon = "add", .tooltip = "Create group buy"}));
    Node body = widgets::asyncValueView(
        ref.watch(groupBuysProvider),
        {.loadingMessage = "Loading group buys…", .onRetry = [this] { this->ref().invalidate(groupBuysProvider); }},
        [&](const std::vector<GroupBuy>& buys) { return list(context, buys, farmer); });
    return Scaffold({.appBar = AppBar({.titleText = "Group buys",
                                       .leading = widgets::appBarBackButton(context, "/home"),
                                       .actions = std::move(actions)}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> GroupBuysPage::createState() const { return std::make_unique<GroupBuysPageState>(); }

}  // namespace hub::engagement
