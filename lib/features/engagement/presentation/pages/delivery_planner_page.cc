/*
 * Shows the user's delivery pattern as one sentence in a highlighted card. build() watches
 * deliveryPatternProvider and passes a loaded value to pattern(); a pull or the retry button
 * invalidates the provider, so the page asks again.
 */
#include "features/engagement/presentation/pages/delivery_planner_page.h"

#include "features/engagement/presentation/providers/buyer_aids_providers.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"

namespace hub::engagement {
namespace {

using namespace engine;

class DeliveryPlannerPageState final : public platform::ConsumerState<DeliveryPlannerPage> {
  // Completes without waiting for the new pattern, so the pull indicator is not tied to the
  // request.
  Task<void> refresh() {
    ref().invalidate(deliveryPatternProvider);
    co_return;
  }

  // The parameter hides the method of the same name in this body. The single card is placed in a
  // ListView to give Refresh a scrolling child to pull.
  Node pattern(const DeliveryPattern& pattern) {
    return Refresh(
        {.onRefresh = [this] { return refresh(); }},
        ListView(
            {make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{.title = "Your delivery pattern",
                                                                                      .child = Text(pattern.sentence()),
                                                                                      .icon = "local_shipping",
                                                                                      .accentColor = colors::green})},
            EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The value callback names its parameter delivery so that pattern(delivery) still calls the
    // method. The retry handler uses this->ref() because the parameter ref hides the member.
    Node body = widgets::asyncValueView(
        ref.watch(deliveryPatternProvider),
        {.loadingMessage = "Loading planner…", .onRetry = [this] { this->ref().invalidate(deliveryPatternProvider); }},
        [&](const DeliveryPattern& delivery) { return pattern(delivery); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Delivery planner", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> DeliveryPlannerPage::createState() const {
  return std::make_unique<DeliveryPlannerPageState>();
}

}  // namespace hub::engagement
