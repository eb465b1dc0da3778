/*
 * Shows a farm's morning briefing: a greeting card followed by one card for each line of the
 * result. The page state supplies the provider through reading(), and the base state's value,
 * retry and refresh are wired to the async view and the page body. Loading, error and data thus
 * all come from the one read.
 */
#include "features/ai/presentation/pages/offline_briefing_page.h"

#include "core/theme/app_theme.h"
#include "features/ai/presentation/providers/ai_tool_reads.h"
#include "features/ai/presentation/widgets/ai_local_read_state.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "features/ai/presentation/widgets/offline_insight_chip.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"

namespace hub::ai {
namespace {

using namespace engine;

// Shared by the greeting's icon chip and, through accentTint, the card's background, so a change
// here alters both.
constexpr Color kAmber = 0xFFF9A825;

// The page's part is the layout and the choice of provider; the second template argument has to be
// the type that provider delivers.
class OfflineBriefingPageState final : public AiLocalReadState<OfflineBriefingPage, MorningBriefingResult> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        value(ref), {.loadingMessage = "Loading briefing…", .onRetry = [this] { retry(); }},
        [&](const MorningBriefingResult& result) {
          std::vector<Node> children{make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
              .child = Row({.spacing = 12}, {make<widgets::QuorvelIconChip>(
                                                 widgets::QuorvelIconChipProps{.icon = "wb_sunny", .color = kAmber}),
                                             Expanded(Text(result.greeting, {.style = {.fontWeight = 700}}))}),
              .padding = EdgeInsets::all(16),
              .color = theme::AppTheme::accentTint(context, kAmber)})};
          // The lines are plain text without a severity of their own, so all take the icon and
          // colour of info and the same title. A result without lines leaves the greeting card
          // alone on the page.
          for (const auto& line : result.lines)
            children.push_back(make<analytics::AnalyticsInsightCard>(
                analytics::AnalyticsInsightCardProps{.icon = insightSeverityIcon(InsightSeverity::info),
                                                     .color = insightSeverityColor(InsightSeverity::info),
                                                     .title = "Tip",
                                                     .body = line}));
          return aiPageBody(std::move(children), [this] { return refresh(); });
        });
    return Scaffold({.appBar = AppBar(
                         {.titleText = "Morning briefing", .leading = widgets::appBarBackButton(context, "/ai-tools")}),
                     .body = std::move(body)});
  }

 private:
  // Takes the farm's id from the widget on each call, so the read belongs to the farm this page
  // was opened for.
  platform::FutureProvider<MorningBriefingResult> reading() const override { return briefingProvider(widget().farmId); }
};

}  // namespace

std::unique_ptr<StateBase> OfflineBriefingPage::createState() const {
  return std::make_unique<OfflineBriefingPageState>();
}

}  // namespace hub::ai
