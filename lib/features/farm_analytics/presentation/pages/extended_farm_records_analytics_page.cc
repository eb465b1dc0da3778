/*
 * Shows one kind of farm record as a grid of stat cards with optional count chips; the same page
 * serves different kinds. The kind comes from the widget and supplies the title and the hint for
 * an empty result, and together with the farm id and the chosen period it forms the request.
 * build() watches the provider for that request and hands loaded data to dataView, which shows the
 * summary's texts as they come and computes no figures itself. A new period set through setState
 * leads to a rebuild with a new request.
 */
#include "features/farm_analytics/presentation/pages/extended_farm_records_analytics_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_analytics/presentation/providers/farm_analytics_providers.h"
#include "features/farm_analytics/presentation/widgets/analytics_page_parts.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_analytics {
namespace {

using namespace engine;

// Here the label can't stand in for the key: "365" parses to 365 days, while std::stoi would read
// "1y" as 1.
const std::vector<analytics::PeriodSegment> kExtendedPeriods{{"30", "30d"}, {"90", "90d"}, {"365", "1y"}};

// A width of exactly 640 still gets one column.
int statColumns(double width) { return width > 640 ? 2 : 1; }

// Chips keep the order of the counts they are given, and each reads as key and number, so a key
// "layer" with 4 becomes "layer: 4". Wrap moves chips that don't fit onto a further line.
Node chipsSection(const theme::ThemeDescription& t, const std::string& title,
                  const std::vector<std::pair<std::string, std::int64_t>>& counts) {
  std::vector<Node> chips;
  for (const auto& [key, n] : counts) chips.push_back(Chip({.label = key + ": " + std::to_string(n)}));
  TextStyle heading = t.textTheme.titleSmall;
  heading.fontWeight = 700;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                      {Text(title, {.style = heading}), Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips))}),
      .padding = EdgeInsets::all(16),
      .color = t.colorScheme.surfaceContainerLow,
      .elevation = 0.0});
}

Node emptyHint(const theme::ThemeDescription& t, const std::string& text) {
  return make<widgets::QuorvelCard>(
      widgets::QuorvelCardProps{.child = Center(Text(text, {.style = t.textTheme.bodyMedium})),
                                .padding = EdgeInsets::all(24),
                                .color = t.colorScheme.surfaceContainerLow,
                                .elevation = 0.0});
}

class ExtendedFarmRecordsAnalyticsPageState final : public platform::ConsumerState<ExtendedFarmRecordsAnalyticsPage> {
  // Has to be one of the keys in kExtendedPeriods, as it is both the selector's current choice and
  // the text that request() parses.
  std::string period_ = "90";

  ExtendedRecordsRequest request() const { return {widget().farmId, widget().kind, std::stoi(period_)}; }

  Node dataView(BuildContext& context, const ExtendedRecordsView& view) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> column{make<analytics::AnalyticsIntroBanner>(view.banner)};
    const auto& s = view.summary;
    // Having no cards is what counts as empty. The hint for the kind then replaces the grid, and
    // the chips are skipped too, even if the summary has a chips title. The banner above is shown
    // in both cases.
    if (s.cards.empty()) {
      column.push_back(emptyHint(t, extendedKindInfo(widget().kind).emptyHint));
    } else {
      std::vector<Node> cards;
      for (const auto& card : s.cards)
        cards.push_back(
            make<analytics::AnalyticsKpiCard>(analytics::AnalyticsKpiCardProps{.icon = card.icon,
                                                                               .label = card.label,
                                                                               .value = card.value,
                                                                               .color = t.colorScheme.primary,
                                                                               .caption = card.caption}));
      column.push_back(tileGrid(statColumns, std::move(cards)));
      // The title decides whether the chips section appears, not the number of chips.
      if (s.chipsTitle) column.push_back(chipsSection(t, *s.chipsTitle, s.chips));
    }
    return analyticsBody(&ref().container(), extendedRecordsProvider(request()), std::move(column));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto provider = extendedRecordsProvider(request());
    const widgets::AsyncViewOptions options{.loadingMessage = "Loading\u2026",
                                            .onRetry = [this, provider] { this->ref().invalidate(provider); },
                                            .errorIcon = "error_outline"};
    std::vector<Node> actions{make<analytics::AnalyticsPeriodSelector>(
        kExtendedPeriods, period_, [this](std::string v) { setState([&] { period_ = std::move(v); }); })};
    return analyticsPage(context, extendedKindInfo(widget().kind).title, widget().farmId, std::move(actions),
                         ref.watch(provider), options,
                         [&](const ExtendedRecordsView& v) { return dataView(context, v); });
  }
};

}  // namespace

// The period lives in the state and not in the widget, so a newly created state starts again at 90
// days.
std::unique_ptr<StateBase> ExtendedFarmRecordsAnalyticsPage::createState() const {
  return std::make_unique<ExtendedFarmRecordsAnalyticsPageState>();
}

}  // namespace hub::farm_analytics
