#include "features/ai/presentation/pages/offline_briefing_page.h"

#include "core/theme/app_theme.h"
#include "features/ai/data/offline_ai_tools_service.h"
#include "features/ai/presentation/widgets/offline_insight_chip.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"

namespace hub::ai {
namespace {

using namespace engine;

constexpr Color kAmber = 0xFFF9A825;

class OfflineBriefingPageState final : public platform::ConsumerState<OfflineBriefingPage> {
 public:
  void initState() override { detach(load()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    Node body = widgets::asyncValueView(
        result_, {.loadingMessage = "Loading briefing…", .onRetry = [this] { detach(load()); }},
        [&](const MorningBriefingResult& result) {
          std::vector<Node> children{make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
              .child = Row({.spacing = 12}, {make<widgets::QuorvelIconChip>(
                                                 widgets::QuorvelIconChipProps{.icon = "wb_sunny", .color = kAmber}),
                                             Expanded(Text(result.greeting, {.style = {.fontWeight = 700}}))}),
              .padding = EdgeInsets::all(16),
              .color = theme::AppTheme::accentTint(context, kAmber)})};
          for (const auto& line : result.lines)
            children.push_back(make<analytics::AnalyticsInsightCard>(
                analytics::AnalyticsInsightCardProps{.icon = insightSeverityIcon(InsightSeverity::info),
                                                     .color = insightSeverityColor(InsightSeverity::info),
                                                     .title = "Tip",
                                                     .body = line}));
          return Refresh(
              {.onRefresh = [this] { return load(); }},
              ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(children))},
                       EdgeInsets::all(16)));
        });
    return Scaffold({.appBar = AppBar(
                         {.titleText = "Morning briefing", .leading = widgets::appBarBackButton(context, "/ai-tools")}),
                     .body = std::move(body)});
  }

 private:
  // A failing local read ends in the error view with its retry.
  Task<void> load() {
    const int run = ++run_;
    setState([this] { result_ = platform::AsyncValue<MorningBriefingResult>::loading(); });
    auto service = ref().read(offlineAiToolsServiceProvider);
    std::optional<MorningBriefingResult> answer;
    std::exception_ptr failure;
    try {
      auto reading = service->briefing(widget().farmId);
      answer = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    if (run != run_) co_return;
    setState([&] {
      result_ = answer ? platform::AsyncValue<MorningBriefingResult>::data(std::move(*answer))
                       : platform::AsyncValue<MorningBriefingResult>::error(failure);
    });
  }

  platform::AsyncValue<MorningBriefingResult> result_ = platform::AsyncValue<MorningBriefingResult>::loading();
  int run_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> OfflineBriefingPage::createState() const {
  return std::make_unique<OfflineBriefingPageState>();
}

}  // namespace hub::ai
