/*
 * Turns the fields of the analytics components into nodes, styled from the current theme. Several
 * cards share `restingCard` for a flat surface and `styled` for variations on a theme text style.
 * The KPI wrap measures the width it is offered and sizes its children through the two column
 * functions, while the period selector translates between segment values, which its caller knows,
 * and positions, which the segmented control knows. Handlers and layout callbacks that run after a
 * build hold copies of what they need.
 */
#include "shared/analytics/analytics_cards.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/responsive_container.h"

namespace hub::analytics {

using namespace engine;
using widgets::QuorvelCard;
using widgets::QuorvelCardProps;

namespace {

// Changes only what is given: an empty optional keeps the base style's own value. The style is
// taken by value, so the theme's is never altered.
TextStyle styled(TextStyle s, std::optional<int> weight, std::optional<Color> color = std::nullopt,
                 std::optional<double> height = std::nullopt) {
  if (weight) s.fontWeight = weight;
  if (color) s.color = color;
  if (height) s.height = height;
  return s;
}

// The shared surface of the cards here: elevation 0 keeps it flat, so the fill alone sets it off
// from the page.
Node restingCard(Color fill, EdgeInsets inset, Node child) {
  return make<QuorvelCard>(
      QuorvelCardProps{.child = std::move(child), .padding = inset, .color = fill, .elevation = 0.0});
}

}  // namespace

Node AnalyticsPageBody::build(BuildContext&) const {
  // The scroll view lies inside the refresh wrapper, and the width limit inside the scroll view,
  // so the whole width scrolls while only the content is held to 1200.
  return Refresh({.onRefresh = onRefresh},
                 ScrollView(make<widgets::ResponsiveContainer>(
                     widgets::ResponsiveContainerProps{content, 1200, EdgeInsets::ltrb(16, 8, 16, 32)})));
}

Node AnalyticsPeriodSelector::build(BuildContext&) const {
  std::vector<Segment> shown;
  std::vector<int> chosen;
  for (size_t i = 0; i < segments.size(); ++i) {
    shown.push_back({.label = segments[i].caption});
    // Selection goes by value. A `selected` that no segment has leaves nothing chosen, and
    // segments sharing a value would all be marked, so values should be distinct.
    if (segments[i].value == selected) chosen.push_back(int(i));
  }
  // Copied for the handler, which runs after this build and so must not rely on this component
  // still being there.
  auto values = segments;
  auto changed = onChanged;
  return Padding(EdgeInsets::ltrb(0, 0, 8, 0),
                 Segmented({.segments = std::move(shown),
                            .selected = std::move(chosen),
                            .onChanged = [values, changed](std::vector<int> picked) {
                              // Only the first picked position counts. An empty pick, an empty
                              // callback or a position outside the segments is ignored, and the
                              // caller receives the segment's value, not its caption or position.
                              if (!picked.empty() && changed && picked[0] >= 0 && size_t(picked[0]) < values.size())
                                changed(values[size_t(picked[0])].value);
                            }}));
}

Node AnalyticsIntroBanner::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  return restingCard(
      s.surfaceContainerHighest.withOpacity(0.5), EdgeInsets::all(16),
      Row({.crossAxis = CrossAxisAlignment::Start},
          {Icon("info_outline", {.size = 22, .color = s.primary}), SizedBox(10, std::nullopt),
           Expanded(Text(text, {.style = styled(t.textTheme.bodySmall, std::nullopt, s.onSurfaceVariant, 1.35)}))}));
}

Node AnalyticsSectionHeading::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  return Column(
      {.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
      {Text(title, {.style = styled(t.textTheme.titleMedium, 700)}), SizedBox(std::nullopt, 4),
       Text(subtitle, {.style = styled(t.textTheme.bodySmall, std::nullopt, t.colorScheme.onSurfaceVariant)})});
}

// Both limits are exclusive: a width of exactly 900 still gives 2 columns, and exactly 520 gives
// 1.
int analyticsKpiColumns(double w) { return w > 900 ? 4 : w > 520 ? 2 : 1; }

double analyticsKpiChildWidth(double w) {
  int n = analyticsKpiColumns(w);
  // n columns have n - 1 gaps between them. At 1000 wide there are 4 columns and 3 gaps, so each
  // child gets (1000 - 36) / 4 = 241; at 600 there are 2, each (600 - 12) / 2 = 294.
  return (w - 12.0 * (n - 1)) / n;
}

Node AnalyticsKpiWrap::build(BuildContext&) const {
  // The layout callback runs later with the real constraints, so it captures its own copy of the
  // children.
  auto kids = children;
  return LayoutBuilder([kids](BuildContext&, BoxConstraints c) -> Node {
    double w = c.hasBoundedWidth() ? c.maxWidth : 0;
    double each = analyticsKpiChildWidth(w);
    std::vector<Node> sized;
    // Equal widths make the children line up in columns, although a wrap has no columns of its
    // own.
    for (const auto& k : kids) sized.push_back(SizedBox(each, std::nullopt, k));
    // The spacing must equal the 12 in `analyticsKpiChildWidth`; a larger one would make a full
    // row too wide and push its last child onto the next line.
    return Wrap({.spacing = 12, .runSpacing = 12}, std::move(sized));
  });
}

Node AnalyticsKpiCard::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  std::vector<Node> col{Icon(props.icon, {.size = 22, .color = props.color}), SizedBox(std::nullopt, 10),
                        Text(props.value, {.style = styled(t.textTheme.headlineSmall, 800)}),
                        Text(props.label, {.style = styled(t.textTheme.labelLarge, std::nullopt, s.onSurfaceVariant)})};
  // The gap comes with the caption, so a card without one has no empty space at its foot.
  if (props.caption) {
    col.push_back(SizedBox(std::nullopt, 6));
    col.push_back(Text(*props.caption, {.style = styled(t.textTheme.bodySmall, std::nullopt, s.onSurfaceVariant)}));
  }
  return restingCard(s.surfaceContainerLow, EdgeInsets::all(16),
                     Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(col)));
}

Node AnalyticsExecutiveSummary::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const auto& s = t.colorScheme;
  TextStyle bullet = t.textTheme.bodySmall;
  bullet.color = s.primary;
  std::vector<Node> col{Row({Icon("auto_awesome", {.size = 20, .color = s.primary}), SizedBox(8, std::nullopt),
                             Expanded(Text(title, {.style = styled(t.textTheme.titleSmall, 700)}))}),
                        SizedBox(std::nullopt, 12)};
  // Each line is a row of its own with the bullet beside an expanded text, so a long line wraps
  // next to its bullet and not beneath it. No lines leave just the heading.
  for (const auto& line : lines) {
    col.push_back(Padding(
        EdgeInsets::ltrb(0, 0, 0, 8),
        Row({.crossAxis = CrossAxisAlignment::Start},
            {Text("• ", {.style = bullet}),
             Expanded(Text(line, {.style = styled(t.textTheme.bodySmall, std::nullopt, std::nullopt, 1.35)}))})));
  }
  return restingCard(s.surfaceContainerHighest.withOpacity(0.55), EdgeInsets::all(16),
                     Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(col)));
}

Node AnalyticsInsightCard::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  return restingCard(
      t.colorScheme.surfaceContainerLow, EdgeInsets::all(16),
      Row({.crossAxis = CrossAxisAlignment::Start},
          {Icon(props.icon, {.size = 26, .color = props.color}), SizedBox(12, std::nullopt),
           Expanded(Column(
               {.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
               {Text(props.title, {.style = styled(t.textTheme.titleSmall, 700)}), SizedBox(std::nullopt, 4),
                Text(props.body, {.style = styled(t.textTheme.bodySmall, std::nullopt, std::nullopt, 1.35)})}))}));
}

// Does not use `restingCard`, because it leaves the card's padding at its default around the list
// tile. The bottom gap of 8 is part of the component, so cards can be stacked without spacers.
Node AnalyticsDetailCard::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  return Padding(
      EdgeInsets::ltrb(0, 0, 0, 8),
      make<QuorvelCard>(QuorvelCardProps{.child = ListTile({.title = Text(title), .subtitle = Text(subtitle)}),
                                         .color = t.colorScheme.surfaceContainerLow,
                                         .elevation = 0.0}));
}

Node AnalyticsChartCard::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  std::vector<Node> col{make<AnalyticsSectionHeading>(props.title, props.subtitle)};
  // An empty legend is left out together with its gap, so the chart then follows the heading
  // directly.
  if (!props.legend.empty()) {
    col.push_back(SizedBox(std::nullopt, 10));
    col.push_back(Wrap({.spacing = 16, .runSpacing = 6}, props.legend));
  }
  col.push_back(SizedBox(std::nullopt, 12));
  // The chart has a fixed height of 240, while the stretched column below gives it the card's full
  // inner width.
  col.push_back(SizedBox(std::nullopt, 240, props.chart));
  return restingCard(t.colorScheme.surfaceContainerLow, EdgeInsets::ltrb(12, 16, 16, 12),
                     Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(col)));
}

// A plain sample is a dot, since a radius of 6 rounds a 12 by 12 box fully; a dashed one is a
// solid bar 16 wide and 2 high.
Node AnalyticsChartLegend::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  // The dashed sample is a line across the top of its box, as bands are drawn.
  Node sample = dashed ? Box({.width = 16.0, .height = 2.0, .color = color})
                       : Box({.width = 12.0, .height = 12.0, .color = color, .radius = BorderRadius::all(6)});
  return Row({.size = MainAxisSize::Min},
             {std::move(sample), SizedBox(6, std::nullopt),
              Text(label, {.style = styled(t.textTheme.labelSmall, std::nullopt, t.colorScheme.onSurfaceVariant)})});
}

Node AnalyticsRecordChips::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const Color primary = t.colorScheme.primary;
  TextStyle count;
  count.fontSize = 11;
  count.color = primary;
  std::vector<Node> chips;
  // Chips keep the order of `items`; nothing is sorted or merged, and a count of 0 still gets its
  // chip.
  for (const auto& [label, n] : items) {
    // The radius of 100 is far more than half the chip's height, which gives it round ends
    // whatever the text size.
    chips.push_back(
        Box({.padding = EdgeInsets::symmetric(10, 6),
             .border = BorderSide{t.colorScheme.outlineVariant, 1},
             .radius = BorderRadius::all(100)},
            Row({.size = MainAxisSize::Min, .spacing = 6}, {Box({.padding = EdgeInsets::all(4),
                                                                 .color = theme::AppTheme::accentTint(t, primary),
                                                                 .shape = BoxShape::Circle},
                                                                Text(std::to_string(n), {.style = count})),
                                                            Text(label, {.style = t.textTheme.labelMedium})})));
  }
  return Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips));
}

}  // namespace hub::analytics
