/*
 * Shows the user's achievements as a list headed by a summary card, or an empty state when there
 * are none. build() watches achievementsProvider and hands its value to list(); pull to refresh
 * and the retry button both invalidate that provider, and the watch brings the new answer back
 * into build(). The page state keeps no data of its own.
 */
#include "features/engagement/presentation/pages/achievements_page.h"

#include "features/engagement/presentation/providers/achievements_provider.h"
#include "features/engagement/presentation/widgets/achievement_card.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::engagement {
namespace {

using namespace engine;

class AchievementsPageState final : public platform::ConsumerState<AchievementsPage> {
  // The pull ends at once; the list on screen stays until the new answer.
  Task<void> refresh() {
    ref().invalidate(achievementsProvider);
    co_return;
  }

  Node list(BuildContext& context, const std::vector<Achievement>& achievements) {
    std::vector<Node> children;
    // Both cases fill the same children, so the empty state also sits inside the Refresh and can
    // be pulled.
    if (achievements.empty()) {
      // A gap of 80 above the empty state, which would otherwise start at the top of the list.
      children.push_back(SizedBox(std::nullopt, 80));
      children.push_back(make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "emoji_events",
                                         .title = "No achievements yet",
                                         .message = "Keep using Quorvel — badges and milestones will appear here."}));
    } else {
      // The summary takes the whole list and comes before the single cards.
      children.push_back(achievementsSummaryCard(context, achievements));
      for (const auto& a : achievements) children.push_back(achievementCard(context, a));
    }
    return Refresh({.onRefresh = [this] { return refresh(); }}, ListView(std::move(children), EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // In the retry handler, this->ref() is needed because the parameter named ref hides the member
    // function.
    Node body = widgets::asyncValueView(
        ref.watch(achievementsProvider),
        {.loadingMessage = "Loading achievements…",
         .onRetry = [this] { this->ref().invalidate(achievementsProvider); }},
        [&](const std::vector<Achievement>& achievements) { return list(context, achievements); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Achievements", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> AchievementsPage::createState() const { return std::make_unique<AchievementsPageState>(); }

}  // namespace hub::engagement
