/*
 * Shows one farm's advanced analytics for a period the user selects. The selected period and the
 * farm id form the request, build watches the provider for that request, and dataView lays the
 * answer out as cards, a chart and lists. Changing the period goes through setState, so the next
 * build watches another provider. The CSV export does not use the loaded answer: it asks the
 * service anew and copies the text to the clipboard.
 */
#include "features/farm_analytics/presentation/pages/advanced_analytics_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/clipboard.h"
#include "features/farm_analytics/data/farm_analytics_service.h"
#include "features/farm_analytics/presentation/providers/farm_analytics_providers.h"
#include "features/farm_analytics/presentation/widgets/analytics_page_parts.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/analytics/analytics_format.h"
#include "shared/widgets/async_value_view.h"

namespace hub::farm_analytics {
namespace {

using namespace engine;

// The first text of each pair has to start with a number that fits an int, because the selected
// one goes through std::stoi in request() and exportCsv().
const std::vector<analytics::PeriodSegment> kAdvancedPeriods{{"30", "30d"}, {"90", "90d"}, {"180", "180d"}};
constexpr std::uint32_t kEggAmber = 0xFFF9A825, kFeedGreen = 0xFF43A047;

Node farmHeading(const theme::ThemeDescription& t, const std::string& name) {
  // A copy of the theme's style, so the heavier weight stays with this heading.
  TextStyle style = t.textTheme.headlineSmall;
  style.fontWeight = 800;
  return Text(name, {.style = style});
}

class AdvancedAnalyticsPageState final : public platform::ConsumerState<AdvancedAnalyticsPage> {
  std::string period_ = "90";
  // An answer came once: the export stays offered through later reloads.
  bool answered_ = false;

  // Built from the current period on each call, so that build and dataView, run in one pass, name
  // the same provider.
  InsightsRequest request() const { return {widget().farmId, std::stoi(period_)}; }

  Task<void> exportCsv() {
    auto service = ref().read(farmAnalyticsServiceProvider);
    try {
      // The period is read when the button is pressed; a change of period during the wait does not
      // alter the request already made.
      auto exporting = service->exportAdvancedCsv(widget().farmId, std::stoi(period_));
      const std::string csv = co_await exporting;
      clipboard::setText(csv);
      theme::AppTheme::showSuccessSnackBar(context(), "Analytics CSV copied to clipboard");
    } catch (const Cancelled&) {
      // Cancellation is passed on instead of being shown as a failed export, so this handler stays
      // ahead of the general one.
      throw;
    } catch (const std::exception& e) {
      theme::AppTheme::showErrorSnackBar(context(), "Export failed: " + formatApiError(e));
    }
  }

  Node dataView(BuildContext& context, const AdvancedAnalytics& a) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> column{
        farmHeading(t, a.farmName()),
        make<analytics::AnalyticsIntroBanner>(
            "Cross-record analytics roll up daily logs, feed use, mortality, and operational records. Export copies a "
            "CSV summary you can share with an accountant or advisor."),
        make<analytics::AnalyticsExecutiveSummary>("At a glance", a.summaryLines(period_))};
    // Icons and colours follow the order of AdvancedAnalytics::cards(): health score, eggs, feed,
    // revenue, margin, coverage.
    column.push_back(
        make<analytics::AnalyticsKpiWrap>(figureCards(a.cards(), {{"favorite", Color(0xFFE53935)},
                                                                  {"egg", Color(kEggAmber)},
                                                                  {"restaurant", Color(kFeedGreen)},
                                                                  {"payments", t.colorScheme.primary},
                                                                  {"savings", t.colorScheme.tertiary},
                                                                  {"calendar_month", t.colorScheme.secondary}})));
    column.push_back(sectionTitle(t, "Daily trends"));
    // The two strokes follow the order of the lines in `trend`, eggs and then feed, and the legend
    // repeats their colours. Both lines share one y range, whose top comes from the larger of the
    // two.
    column.push_back(make<analytics::AnalyticsChartCard>(analytics::AnalyticsChartCardProps{
        .title = "Eggs and feed (last 30 days)",
        .subtitle = "Farm-wide daily totals from all log rows.",
        .chart = datedLineChart(t, "Eggs and feed (last 30 days)", a.trend,
                                {{Color(kEggAmber), 2.5}, {Color(kFeedGreen), 2}}, "No daily data in this period."),
        .legend = {make<analytics::AnalyticsChartLegend>(Color(kEggAmber), "Eggs"),
                   make<analytics::AnalyticsChartLegend>(Color(kFeedGreen), "Feed kg")}}));
    // prompts() builds a new vector on each call, so one result serves both the test and the loop.
    // Without prompts the heading is left out too, and the groups below work the same way.
    if (auto prompts = a.prompts(); !prompts.empty()) {
      column.push_back(sectionTitle(t, "Decision prompts"));
      for (const auto& p : prompts)
        column.push_back(make<analytics::AnalyticsInsightCard>(
            analytics::AnalyticsInsightCardProps{.icon = p.type == "warning"   ? "warning_amber"
                                                         : p.type == "success" ? "check_circle_outline"
                                                                               : "info_outline",
                                                 .color = analytics::insightColorForType(t, p.type),
                                                 .title = p.title,
                                                 .body = p.message}));
    }
    if (auto groups = a.groups(); !groups.empty()) {
      column.push_back(sectionTitle(t, "By recording group"));
      for (const auto& [title, text] : groups) column.push_back(make<analytics::AnalyticsDetailCard>(title, text));
    }
    column.push_back(sectionTitle(t, "Operational records"));
    column.push_back(make<analytics::AnalyticsRecordChips>(a.recordCounts()));
    // request() gives the same farm and period that build watched, so the body is tied to the
    // provider whose answer it shows.
    return analyticsBody(&ref().container(), advancedAnalyticsProvider(request()), std::move(column));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto provider = advancedAnalyticsProvider(request());
    const auto value = ref.watch(provider);
    // Set before the actions are put together, so the export button appears in the same build as
    // the first answer. Nothing sets it back to false, not even a change of period.
    if (value.hasValue()) answered_ = true;
    // The retry callback copies the provider because it runs after build has returned. It writes
    // this->ref() since the parameter `ref` hides the member function of that name.
    const widgets::AsyncViewOptions options{.loadingMessage = "Building advanced analytics\u2026",
                                            .onRetry = [this, provider] { this->ref().invalidate(provider); }};
    std::vector<Node> actions{make<analytics::AnalyticsPeriodSelector>(
        kAdvancedPeriods, period_, [this](std::string v) { setState([&] { period_ = std::move(v); }); })};
    if (answered_)
      actions.push_back(IconButton(
          {.action = [this] { return exportCsv(); }, .icon = "file_download", .tooltip = "Copy CSV to clipboard"}));
    // The button's callback keeps its own copy of this path, as it is pressed after build has
    // returned.
    const std::string forecast = farm_detail::farmLocation(widget().farmId, "analytics/forecast");
    actions.push_back(
        IconButton({.onPressed = [this, forecast] { detach(platform::Router::of(this->context()).pushAny(forecast)); },
                    .icon = "timeline",
                    .tooltip = "Forecasting"}));
    return analyticsPage(context, "Advanced analytics", widget().farmId, std::move(actions), value, options,
                         [&](const AdvancedAnalytics& a) { return dataView(context, a); });
  }
};

}  // namespace

std::unique_ptr<StateBase> AdvancedAnalyticsPage::createState() const {
  return std::make_unique<AdvancedAnalyticsPageState>();
}

}  // namespace hub::farm_analytics
