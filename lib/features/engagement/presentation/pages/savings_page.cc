/*
 * Shows the savings summary as a highlight card, stat chips and an order count. The page keeps no
 * data of its own: build() watches savingsSummaryProvider, and both the pull-to-refresh and the
 * retry button just invalidate it, after which the watch brings the new result to the screen.
 */
#include "features/engagement/presentation/pages/savings_page.h"

#include "features/engagement/presentation/providers/buyer_aids_providers.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_stat_chip.h"

namespace hub::engagement {
namespace {

using namespace engine;

class SavingsPageState final : public platform::ConsumerState<SavingsPage> {
  // Ends as soon as the provider is invalidated and doesn't wait for the new fetch; progress and
  // errors reach the page through the watch in build().
  Task<void> refresh() {
    ref().invalidate(savingsSummaryProvider);
    // Makes this a coroutine, which is what produces the Task that onRefresh expects although
    // nothing is awaited.
    co_return;
  }

  Node summary(const SavingsSummary& savings) {
    using widgets::CommerceStatChip;
    using widgets::CommerceStatChipProps;
    // The figures are shown as the text the summary carries, with no arithmetic or rounding here;
    // a streakWeeks of "3" reads "3 wks".
    std::vector<Node> children = {
        make<widgets::CommerceHighlightCard>(
            widgets::CommerceHighlightCardProps{.title = savings.monthLabel,
                                                .child = Text("Your spending and savings from shopping local."),
                                                .icon = "savings",
                                                .accentColor = colors::green}),
        make<widgets::CommerceStatsRow>(std::vector<Node>{
            make<CommerceStatChip>(CommerceStatChipProps{
                .label = "Spent", .value = savings.totalSpent.text, .icon = "payments", .color = colors::orange}),
            make<CommerceStatChip>(CommerceStatChipProps{
                .label = "Saved", .value = savings.estimatedSavings.text, .icon = "savings", .color = colors::green})}),
        make<CommerceStatChip>(CommerceStatChipProps{.label = "Local shop streak",
                                                     .value = savings.streakWeeks + " wks",
                                                     .icon = "local_fire_department",
                                                     .width = std::nullopt}),
        Text("Orders: " + savings.ordersCount)};
    // The pull gesture belongs to the loaded list only; after a failed load the way back is the
    // retry button.
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16}, std::move(children))},
                            EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // watch() subscribes the page, so an invalidate leads to a rebuild. The retry needs
    // this->ref() because the parameter ref hides the method of that name.
    Node body = widgets::asyncValueView(
        ref.watch(savingsSummaryProvider),
        {.loadingMessage = "Loading savings…", .onRetry = [this] { this->ref().invalidate(savingsSummaryProvider); }},
        [&](const SavingsSummary& savings) { return summary(savings); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Your savings", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> SavingsPage::createState() const { return std::make_unique<SavingsPageState>(); }

}  // namespace hub::engagement
