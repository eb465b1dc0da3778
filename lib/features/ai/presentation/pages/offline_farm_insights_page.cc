/*
 * Lists the insights drawn for one farm under a bar that tells how many days of logs they rest on
 * and when the cache was last filled. The state names its provider in reading(), and the base
 * state's value, retry and refresh drive the view. When the view has nothing to show, a hint to
 * sync takes the place of the cards.
 */
#include "features/ai/presentation/pages/offline_farm_insights_page.h"

#include "features/ai/presentation/providers/ai_tool_reads.h"
#include "features/ai/presentation/widgets/ai_local_read_state.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "features/ai/presentation/widgets/offline_insight_chip.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::ai {
namespace {

using namespace engine;

class OfflineFarmInsightsPageState final : public AiLocalReadState<OfflineFarmInsightsPage, FarmInsightsView> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        value(ref), {.loadingMessage = "Generating insights…", .onRetry = [this] { retry(); }},
        [&](const FarmInsightsView& view) {
          // The status bar comes first in both cases, so the user can see the state of the cached
          // logs even when there are no insights.
          std::vector<Node> children{make<AiDataStatusBar>(view.logDays, view.lastCacheAt)};
          // An empty view is a successful read, not an error: it gets the advice to sync instead
          // of a retry, and the page can still be refreshed.
          if (view.isEmpty()) {
            children.push_back(make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
                .icon = "insights",
                .title = "No insights yet",
                .message = "Sync daily logs while online, then open this screen again."}));
          } else {
            // The cards keep the order of the view. Icon and colour both derive from the insight's
            // severity, so they always agree.
            for (const auto& insight : view.insights)
              children.push_back(make<analytics::AnalyticsInsightCard>(
                  analytics::AnalyticsInsightCardProps{.icon = insightSeverityIcon(insight.severity),
                                                       .color = insightSeverityColor(insight.severity),
                                                       .title = insight.title,
                                                       .body = insight.message}));
          }
          return aiPageBody(std::move(children), [this] { return refresh(); });
        });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Farm insights", .leading = widgets::appBarBackButton(context, "/ai-tools")}),
         .body = std::move(body)});
  }

 private:
  // The provider is chosen by the widget's farm id, and its value type must match the base's
  // second argument.
  platform::FutureProvider<FarmInsightsView> reading() const override { return farmInsightsProvider(widget().farmId); }
};

}  // namespace

std::unique_ptr<StateBase> OfflineFarmInsightsPage::createState() const {
  return std::make_unique<OfflineFarmInsightsPageState>();
}

}  // namespace hub::ai
