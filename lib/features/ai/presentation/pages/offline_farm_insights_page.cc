#include "features/ai/presentation/pages/offline_farm_insights_page.h"

#include "features/ai/data/offline_ai_tools_service.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "features/ai/presentation/widgets/offline_insight_chip.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::ai {
namespace {

using namespace engine;

class OfflineFarmInsightsPageState final : public platform::ConsumerState<OfflineFarmInsightsPage> {
 public:
  void initState() override { detach(load()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body = widgets::asyncValueView(
        view_, {.loadingMessage = "Generating insights…", .onRetry = [this] { detach(load()); }},
        [&](const FarmInsightsView& view) {
          std::vector<Node> children{make<AiDataStatusBar>(view.logDays, view.lastCacheAt)};
          if (view.isEmpty()) {
            children.push_back(make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
                .icon = "insights",
                .title = "No insights yet",
                .message = "Sync daily logs while online, then open this screen again."}));
          } else {
            for (const auto& insight : view.insights)
              children.push_back(make<analytics::AnalyticsInsightCard>(
                  analytics::AnalyticsInsightCardProps{.icon = insightSeverityIcon(insight.severity),
                                                       .color = insightSeverityColor(insight.severity),
                                                       .title = insight.title,
                                                       .body = insight.message}));
          }
          return Refresh(
              {.onRefresh = [this] { return load(); }},
              ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(children))},
                       EdgeInsets::all(16)));
        });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Farm insights", .leading = widgets::appBarBackButton(context, "/ai-tools")}),
         .body = std::move(body)});
  }

 private:
  // A failing local read ends in the error view with its retry, never a spinner.
  Task<void> load() {
    const int run = ++run_;
    setState([this] { view_ = platform::AsyncValue<FarmInsightsView>::loading(); });
    auto service = ref().read(offlineAiToolsServiceProvider);
    std::optional<FarmInsightsView> answer;
    std::exception_ptr failure;
    try {
      auto reading = service->farmInsights(widget().farmId);
      answer = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    if (run != run_) co_return;
    setState([&] {
      view_ = answer ? platform::AsyncValue<FarmInsightsView>::data(std::move(*answer))
                     : platform::AsyncValue<FarmInsightsView>::error(failure);
    });
  }

  platform::AsyncValue<FarmInsightsView> view_ = platform::AsyncValue<FarmInsightsView>::loading();
  int run_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> OfflineFarmInsightsPage::createState() const {
  return std::make_unique<OfflineFarmInsightsPageState>();
}

}  // namespace hub::ai
