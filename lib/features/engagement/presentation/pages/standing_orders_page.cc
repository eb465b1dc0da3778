/*
 * Lists the standing orders for the user's role and opens the sheets that create, pause or cancel
 * one. The role picks the provider's key, so build() and reload() have to derive it by the same
 * rule. Each server call passes through request(), which turns an exception into a text for the
 * sheet. Once a sheet closes with a true answer, reload() invalidates the list and the watch in
 * build() fetches it again.
 */
#include "features/engagement/presentation/pages/standing_orders_page.h"

#include "core/network/format_api_error.h"
#include "core/offline/may_already_be_saved.h"
#include "core/session/auth_provider.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/presentation/providers/standing_orders_provider.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "features/engagement/presentation/widgets/standing_order_sheets.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/section_header.h"

namespace hub::engagement {
namespace {

using namespace engine;

class StandingOrdersPageState final : public platform::ConsumerState<StandingOrdersPage> {
  // The farmer view for a signed-in farmer; everyone else (a farm employee,
  // an administrator, no user) gets the customer view.
  bool asFarmer() {
    // Read, not watched, because this runs from handlers; build() does the watching. The role is
    // looked up on each call, so a handler uses the current one.
    const AuthState auth = ref().read(authProvider);
    return auth.user && auth.user->role == "farmer";
  }

  // Only the list of the current role is invalidated. With another key than the one build()
  // watches, the list on screen would stay as it was.
  void reload() { ref().invalidate(standingOrdersProvider(asFarmer())); }

  // Runs a call to its end and gives the sheet its outcome: no value means success, a text is the
  // error to show. Exceptions from the awaited work stop here, so the sheets need no try of their
  // own.
  StandingOrderOutcome request(Task<void> work) {
    try {
      co_await work;
    } catch (...) {
      co_return "Error: " + formatApiError(std::current_exception());
    }
    co_return std::nullopt;
  }

  // The create sheet calls this with the filled-in order; the returned outcome finishes when the
  // service call does.
  StandingOrderOutcome place(NewStandingOrder order) {
    const bool farmer = asFarmer();
    if (farmer) {
      const AuthState auth = ref().read(authProvider);
      // A farmer's order always carries the signed-in user's id, whatever the sheet put there. The
      // dereference holds because asFarmer() is true only with a user. For a customer, farmerId
      // stays as the sheet set it.
      order.farmerId = auth.user->id;
    }
    auto service = ref().read(engagementServiceProvider);
    return request(service->placeStandingOrder(
        order, farmer, whileAlive([this] { showFloatingMessage(context(), {.text = offline::kMayAlreadyBeSaved}); })));
  }

  Task<void> create() {
    auto asking = showNewStandingOrderSheet(context(), !asFarmer(),
                                            [this](NewStandingOrder order) { return place(std::move(order)); });
    // A false answer from the sheet leaves the list alone and saves a fetch.
    if (co_await asking) reload();
  }

  // Takes the order by value: the task runs detached and may outlive the list the card was built
  // from.
  Task<void> open(StandingOrder order) {
    StandingOrderActions actions;
    // An order without an id can't be named to the server, so its sheet opens with both actions
    // unset.
    if (order.id) {
      // The id is copied out because order is moved into the sheet below, while the actions run
      // later.
      const std::int64_t id = *order.id;
      auto service = ref().read(engagementServiceProvider);
      // An action is set only if the order allows it; for one that can be cancelled but not
      // paused, pause stays empty and cancel is filled.
      if (order.canPause()) actions.pause = [this, service, id] { return request(service->pauseStandingOrder(id)); };
      if (order.canCancel()) actions.cancel = [this, service, id] { return request(service->cancelStandingOrder(id)); };
    }
    auto showing = showStandingOrderSheet(context(), std::move(order), std::move(actions));
    if (co_await showing) reload();
  }

  // Completes right after the invalidate, without waiting for the new list.
  Task<void> refresh() {
    reload();
    co_return;
  }

  Node card(const StandingOrder& order) {
    return make<widgets::CommerceRecordCard>(
        widgets::CommerceRecordCardProps{.title = order.productName.value_or("Product"),
                                         .icon = "event_repeat",
                                         .color = colors::green,
                                         .subtitle = order.amountLine() + "\nNext: " + order.nextDeliveryDate,
                                         .onTap = [this, order] { detach(open(order)); },
                                         .badge = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
                                             order.status, widgets::CommerceStatusBadge::colorFor(order.status)})});
  }

  // farmer comes from build() instead of a new lookup, so the wording fits the role whose orders
  // are shown.
  Node list(const std::vector<StandingOrder>& orders, bool farmer) {
    std::vector<Node> children;
    if (orders.empty()) {
      children.push_back(make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "event_repeat",
          .title = "No recurring orders yet",
          .message = farmer ? "Customers can subscribe to regular deliveries from your farm"
                            : "Set up a recurring order for products you buy often",
          .action = FilledButton({.onPressed = [this] { detach(create()); }, .label = "Create standing order"})}));
    } else {
      children.push_back(make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
          .title = "Recurring deliveries",
          .child = Text(farmer ? "You receive reminders when a standing order is due to fulfill."
                               : "Quorvel reminds you when it is time to place your next order."),
          .icon = "event_repeat",
          .accentColor = colors::green}));
      children.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Your subscriptions"}));
      for (const auto& order : orders) children.push_back(card(order));
    }
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(children))},
                            EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Watching the sign-in state rebuilds the page when the user changes. If the role turns from
    // "farmer" to another, the key goes from true to false and the customer list is watched
    // instead.
    const AuthState auth = ref.watch(authProvider);
    const bool farmer = auth.user && auth.user->role == "farmer";
    Node body = widgets::asyncValueView(ref.watch(standingOrdersProvider(farmer)),
                                        {.loadingMessage = "Loading standing orders…", .onRetry = [this] { reload(); }},
                                        [&](const std::vector<StandingOrder>& orders) { return list(orders, farmer); });
    // The add button sits in the app bar, outside the async body, so an order can be created while
    // the list is loading or has failed.
    return Scaffold({.appBar = AppBar({.titleText = "Standing orders",
                                       .leading = widgets::appBarBackButton(context, "/home"),
                                       .actions = {IconButton({.onPressed = [this] { detach(create()); },
                                                               .icon = "add",
                                                               .tooltip = "New standing order"})}}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> StandingOrdersPage::createState() const {
  return std::make_unique<StandingOrdersPageState>();
}

}  // namespace hub::engagement
