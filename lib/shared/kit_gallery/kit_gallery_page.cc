/*
 * Builds a page of sample components from literal data, so their looks can be checked under either
 * theme without a server. KitGalleryPage::build picks one or two themes and hands each to panel,
 * which puts a newly built galleryColumn inside that theme. The column gathers its nodes in
 * display order: the engine's controls first, then buttons, cards, commerce, messages, analytics
 * and page states. The handlers passed in do nothing, so a tap has no effect beyond what a
 * component does by itself. Only the chart computes its figures, from a fixed formula, which keeps
 * the page the same on every run.
 */
#include "shared/kit_gallery/kit_gallery_page.h"

#include <cairo.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "platform/charts/line_chart.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/analytics/analytics_chart_style.h"
#include "shared/widgets/brand_progress_indicator.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_nav_tile.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_stat_chip.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/message_status_indicator.h"
#include "shared/widgets/nested_tab_header.h"
#include "shared/widgets/quorvel_ambient_shell.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"
#include "shared/widgets/quorvel_page_padding.h"
#include "shared/widgets/quorvel_primary_button.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/typing_indicator.h"
#include "shared/widgets/verification_badge.h"

namespace hub::widgets {

using namespace engine;
namespace an = hub::analytics;

namespace {

// Wraps the drawing in a Builder because the colours depend on the theme: it is looked up from the
// context given to the callback, not while galleryColumn puts its list together. In the
// side-by-side view each panel therefore draws its own chart with its own colours.
Node sampleChart() {
  return Builder([](BuildContext& context) -> Node {
    const auto& t = theme::themeOf(context);
    std::vector<platform::DateTime> dates;
    platform::charts::LineChartData data;
    platform::charts::LineSeries eggs, forecast;
    // Fourteen consecutive days, 1 to 14 March 2024. The index i serves as the x value of both
    // series and as the position in dates, so the three lists must stay equally long.
    for (int i = 0; i < 14; ++i) {
      dates.push_back(platform::DateTime::local(2024, 3, 1 + i));
      // A sine wave around 40: day 0 gives 40, day 3 about 52 and day 9 about 28.
      eggs.points.push_back({double(i), 40 + 12 * std::sin(i / 2.0)});
      // A straight rise of 0.8 a day, from 45 at i = 0 to 55.4 at i = 13.
      forecast.points.push_back({double(i), 45 + i * 0.8});
    }
    // The solid line and the tint below it share the scheme's primary colour, the tint at 15%
    // opacity, so both follow the theme. The forecast has a fixed colour in both themes and is
    // told apart by its dashes as well.
    eggs.colour = t.colorScheme.primary.argb;
    eggs.curved = true;
    eggs.areaColour = t.colorScheme.primary.withOpacity(0.15).argb;
    forecast.colour = 0xFF1565C0;
    forecast.dashes = {6, 4};
    // The series are copied here, so colours, dashes and points must be complete before this line.
    data.series = {eggs, forecast};
    // A fixed range instead of one derived from the points. The values lie between 28 and 55.4, so
    // both lines stay inside 0 to 80 with room above.
    data.minY = 0;
    data.maxY = 80;
    // The 14 and 80 repeat the number of dates and data.maxY. Change them together, here and in
    // the grid call, or labels and grid lines no longer match the plotted range. With 14 points,
    // below the limit of 15, every day gets a label.
    auto titles = an::analyticsChartTitles(t, dates, 14, 80);
    // Just the left and bottom titles are taken over; the top and right ones in the result are
    // left out of this chart.
    data.left = titles.left;
    data.bottom = titles.bottom;
    data.grid = an::analyticsChartGrid(t, 80);
    data.border = an::analyticsChartBorder(t);
    // The paint callback holds its own copy of data, because it can run after the builder has
    // returned and its locals are gone. A capture by reference would dangle.
    return Canvas({.paint = [data](cairo_t* cr, Size size) {
      platform::charts::paintLineChart(cr, data, size.width, size.height);
    }});
  });
}

// The engine's standard controls, which take their looks from the theme.
std::vector<Node> standardControls() {
  // Selected and on/off values are constants and the callbacks ignore their arguments, so nothing
  // here records a change. The two chips show the selected and the default look, and {0} selects
  // the first segment, "7d".
  return {
      make<SectionHeader>(SectionHeaderProps{"Controls"}),
      TextField({.initialText = "Green Acres", .label = "Farm name"}),
      SizedBox(std::nullopt, 12),
      Row({.spacing = 8},
          {Chip({.variant = ChipVariant::Filter, .label = "Layers", .selected = true, .onSelected = [](bool) {}}),
           Chip({.variant = ChipVariant::Filter, .label = "Broilers", .onSelected = [](bool) {}}),
           Switch({.value = true, .onChanged = [](bool) {}}), Checkbox({.value = true, .onChanged = [](bool) {}}),
           Radio({.selected = true, .onSelected = [] {}})}),
      SizedBox(std::nullopt, 12),
      Row({.spacing = 8},
          {Segmented({.segments = {{"7d"}, {"14d"}, {"30d"}}, .selected = {0}, .onChanged = [](std::vector<int>) {}}),
           OutlinedButton({.onPressed = [] {}, .label = "Outlined"}),
           TextButton({.onPressed = [] {}, .label = "Text"})}),
      SizedBox(std::nullopt, 12),
      LinearProgress(0.6),
      SizedBox(std::nullopt, 12),
      NavigationBar({.destinations = {{"home", "home", "Home"},
                                      {"storefront", "storefront", "Market"},
                                      {"person", "person", "Profile"}},
                     .onSelected = [](int) {}}),
      SizedBox(std::nullopt, 16),
  };
}

// The order of the push_back calls is the order on the page. Each call returns new nodes, which
// lets two panels be filled without sharing any.
Node galleryColumn() {
  // Makes a new spacer, 16 high, on each call, since every one is handed over to the list
  // separately.
  auto gap = [] { return SizedBox(std::nullopt, 16); };
  std::vector<Node> items;
  items.push_back(make<NestedTabHeader>(NestedTabHeaderProps{
      "Component kit", {IconButton({.onPressed = [] {}, .icon = "refresh", .tooltip = "Refresh"})}}));
  // The nodes are moved out of the returned vector, which the loop keeps alive until it ends.
  for (Node& n : standardControls()) items.push_back(std::move(n));
  items.push_back(make<SectionHeader>(SectionHeaderProps{"Buttons", "See all", [] {}, "smart_button"}));
  items.push_back(make<QuorvelPrimaryButton>(QuorvelPrimaryButtonProps{[] {}, "Primary action", false}));
  items.push_back(gap());
  items.push_back(make<QuorvelPrimaryButton>(QuorvelPrimaryButtonProps{[] {}, "Saving", true}));
  items.push_back(gap());
  // The empty braces pass no callback at all, unlike the lambdas above, which are callable but do
  // nothing. That difference is what this sample is for.
  items.push_back(make<QuorvelPrimaryButton>(QuorvelPrimaryButtonProps{{}, "Disabled action", false}));
  items.push_back(gap());
  items.push_back(Row({.spacing = 12}, {make<QuorvelIconChip>(QuorvelIconChipProps{"agriculture", 0xFF2E7D32, 22, 10}),
                                        make<QuorvelIconChip>(QuorvelIconChipProps{"egg", 0xFFFF7A00, 20, 8}),
                                        make<VerificationBadge>(), make<BrandProgressIndicator>(18.0)}));
  items.push_back(gap());
  items.push_back(make<SectionHeader>(SectionHeaderProps{"Cards"}));
  items.push_back(make<QuorvelCard>(QuorvelCardProps{.child = Text("Resting card"), .padding = EdgeInsets::all(16)}));
  items.push_back(gap());
  // Differs from the resting card in two ways, a tap handler and the elevated flag, so a change in
  // its look may come from either.
  items.push_back(make<QuorvelCard>(QuorvelCardProps{
      .child = Text("Raised card"), .padding = EdgeInsets::all(16), .onTap = [] {}, .elevated = true}));
  items.push_back(gap());
  items.push_back(make<SectionHeader>(SectionHeaderProps{"Commerce"}));
  // The badge gets its text and its colour separately: "Pending" is shown, while the lower-case
  // key "pending" selects the colour. A sample for another status must change both.
  items.push_back(make<CommerceRecordCard>(CommerceRecordCardProps{
      .title = "Order #1042",
      .icon = "receipt_long",
      .color = 0xFF1565C0,
      .subtitle = "2 trays of eggs · pickup Friday",
      .onTap = [] {},
      .badge =
          make<CommerceStatusBadge>(CommerceStatusBadgeProps{"Pending", CommerceStatusBadge::colorFor("pending")})}));
  items.push_back(make<CommerceStatsRow>(std::vector<Node>{
      make<CommerceStatChip>(CommerceStatChipProps{.label = "Open orders", .value = "12", .icon = "shopping_cart"}),
      make<CommerceStatChip>(
          CommerceStatChipProps{.label = "Low stock", .value = "3", .icon = "warning_amber", .warning = true})}));
  items.push_back(gap());
  items.push_back(make<CommerceHighlightCard>(CommerceHighlightCardProps{
      "Order summary",
      Column({make<CommerceMetricRow>(CommerceMetricRowProps{"Subtotal", "MWK 12000", false}),
              make<CommerceMetricRow>(CommerceMetricRowProps{"Order total", "MWK 12500", true})}),
      "payments"}));
  items.push_back(gap());
  items.push_back(
      make<CommerceNavTile>(CommerceNavTileProps{"Reports", "bar_chart", [] {}, "Profit and loss, balance sheet"}));
  items.push_back(make<SectionHeader>(SectionHeaderProps{"Messages"}));
  items.push_back(
      Row({.spacing = 16}, {make<TypingIndicator>("Amina is typing"), make<MessageStatusIndicator>("sent"),
                            make<MessageStatusIndicator>("delivered"), make<MessageStatusIndicator>("seen")}));
  items.push_back(gap());
  items.push_back(make<SectionHeader>(SectionHeaderProps{"Analytics"}));
  items.push_back(make<an::AnalyticsIntroBanner>("Figures cover the last 14 days of your farm logs."));
  items.push_back(gap());
  // The first card carries a comparison text, the second passes nullopt, so both layouts can be
  // seen. The text is typed in the form that formatChangePct gives for 12.3.
  items.push_back(make<an::AnalyticsKpiWrap>(
      std::vector<Node>{make<an::AnalyticsKpiCard>(an::AnalyticsKpiCardProps{"egg", "Eggs collected", "1,240",
                                                                             0xFFFF7A00, "+12.3% vs prior period"}),
                        make<an::AnalyticsKpiCard>(
                            an::AnalyticsKpiCardProps{"grass", "Feed used", "310 kg", 0xFF2E7D32, std::nullopt})}));
  items.push_back(gap());
  // The forecast legend repeats the colour literal of the forecast series in sampleChart, so the
  // two must be changed together.
  items.push_back(make<an::AnalyticsChartCard>(
      an::AnalyticsChartCardProps{"Egg production",
                                  "Daily collection",
                                  sampleChart(),
                                  {make<an::AnalyticsChartLegend>(Color(0xFFFF7A00), "Collected", false),
                                   make<an::AnalyticsChartLegend>(Color(0xFF1565C0), "Forecast", true)}}));
  items.push_back(gap());
  items.push_back(make<an::AnalyticsExecutiveSummary>(
      "Summary", std::vector<std::string>{"Laying rate is steady.", "Feed per egg fell 4%."}));
  items.push_back(gap());
  items.push_back(make<an::AnalyticsInsightCard>(
      an::AnalyticsInsightCardProps{"lightbulb", 0xFF2E7D32, "Good week", "Mortality stayed at zero."}));
  items.push_back(make<an::AnalyticsDetailCard>("Best day", "Mar 9 · 102 eggs"));
  items.push_back(make<an::AnalyticsRecordChips>(
      std::vector<std::pair<std::string, int>>{{"Daily logs", 14}, {"Feed records", 6}}));
  items.push_back(gap());
  items.push_back(make<SectionHeader>(SectionHeaderProps{"Page states"}));
  // The page states get fixed heights of 80, 240 and 320, because the column around them scrolls
  // and takes its height from its children.
  items.push_back(SizedBox(std::nullopt, 80, make<LoadingWidget>(LoadingWidgetProps{"Loading…", false})));
  items.push_back(SizedBox(
      std::nullopt, 240,
      make<EmptyStateWidget>(EmptyStateWidgetProps{"inbox", "No orders yet", "Orders you receive appear here."})));
  items.push_back(SizedBox(
      std::nullopt, 320,
      make<ErrorDisplayWidget>(ErrorDisplayWidgetProps{"Could not load farms", [] {}, std::nullopt, "error_outline"})));
  // Stretch gives the children the full width, and the minimum main-axis size keeps the column as
  // tall as its content, as suits the scroll view in panel. The list is moved here, so nothing may
  // be added to it afterwards.
  return make<QuorvelPagePadding>(QuorvelPagePaddingProps{
      Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(items)),
      EdgeInsets::all(16)});
}

// The theme goes outside the shell, so that the shell, the column and the chart's Builder all lie
// beneath it. Anything placed outside this wrapper would not get the panel's theme.
Node panel(const std::shared_ptr<const theme::ThemeDescription>& t) {
  return theme::themed(t, make<QuorvelAmbientShell>(ScrollView(galleryColumn())));
}

}  // namespace

Node KitGalleryPage::build(BuildContext&) const {
  const auto& themes = theme::AppTheme::defaultTheme();
  // A given brightness yields a single panel, dark for Dark and light for any other value.
  if (only) return panel(*only == theme::Brightness::Dark ? themes.darkTheme : themes.lightTheme);
  // Each Expanded takes an equal share of the width, light on the left and dark on the right, and
  // Stretch gives both the full height.
  return Row({.crossAxis = CrossAxisAlignment::Stretch},
             {Expanded(panel(themes.lightTheme)), Expanded(panel(themes.darkTheme))});
}

}  // namespace hub::widgets
