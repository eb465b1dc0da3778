/*
 * Declares the stateless pieces from which an analytics page is put together. Each one keeps what
 * its constructor was given in public fields and builds from those and the theme alone, so texts
 * must arrive already formatted. Changing state, such as the selected period, stays with the
 * caller, who hears of a choice through a callback and passes new values in.
 */
#pragma once
// The cards and headings of the analytics pages.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::analytics {

// Pull-to-refresh around a centred column at most 1200 wide.
class AnalyticsPageBody final : public engine::StatelessComponent {
 public:
  AnalyticsPageBody(std::function<engine::Task<void>()> onRefresh, engine::Node content)
      : onRefresh(std::move(onRefresh)), content(std::move(content)) {}
  // Returns a task, so that a refresh can last as long as the reload it starts.
  std::function<engine::Task<void>()> onRefresh;
  engine::Node content;
  engine::Node build(engine::BuildContext& context) const override;
};

// One choice of the period selector: `value` identifies it to the caller, `caption` is what the
// user sees.
struct PeriodSegment {
  std::string value;    // "7"
  std::string caption;  // "7d"
};

// A row of period choices. It does not remember a pick: the highlight moves only when the caller
// builds it again with a new `selected`.
class AnalyticsPeriodSelector final : public engine::StatelessComponent {
 public:
  AnalyticsPeriodSelector(std::vector<PeriodSegment> segments, std::string selected,
                          std::function<void(std::string)> onChanged)
      : segments(std::move(segments)), selected(std::move(selected)), onChanged(std::move(onChanged)) {}
  std::vector<PeriodSegment> segments;
  // Compared with each segment's `value`, not its caption.
  std::string selected;
  // May be empty; picks are then ignored.
  std::function<void(std::string)> onChanged;
  engine::Node build(engine::BuildContext& context) const override;
};

// A muted note with an info icon, for text that explains the page; long text wraps beside the
// icon.
class AnalyticsIntroBanner final : public engine::StatelessComponent {
 public:
  explicit AnalyticsIntroBanner(std::string text) : text(std::move(text)) {}
  std::string text;
  engine::Node build(engine::BuildContext& context) const override;
};

// A bold title over a muted subtitle; `AnalyticsChartCard` uses it as its own heading too.
class AnalyticsSectionHeading final : public engine::StatelessComponent {
 public:
  AnalyticsSectionHeading(std::string title, std::string subtitle)
      : title(std::move(title)), subtitle(std::move(subtitle)) {}
  std::string title, subtitle;
  engine::Node build(engine::BuildContext& context) const override;
};

// 4 columns above 900, 2 above 520, else 1.
int analyticsKpiColumns(double width);
// Each child's width so that the columns and their gaps of 12 fill `width`.
double analyticsKpiChildWidth(double width);

// Sets its children in equal columns, their number following the width on offer and not the
// screen's.
class AnalyticsKpiWrap final : public engine::StatelessComponent {
 public:
  explicit AnalyticsKpiWrap(std::vector<engine::Node> children) : children(std::move(children)) {}
  std::vector<engine::Node> children;
  engine::Node build(engine::BuildContext& context) const override;
};

// `value` is shown as it stands, so the caller does any rounding and adds any unit.
struct AnalyticsKpiCardProps {
  std::string icon, label, value;
  engine::Color color;
  // None leaves out the line and the gap above it.
  std::optional<std::string> caption;
};

// A single figure with its icon above and its label below; `color` tints only the icon.
class AnalyticsKpiCard final : public engine::StatelessComponent {
 public:
  explicit AnalyticsKpiCard(AnalyticsKpiCardProps props) : props(std::move(props)) {}
  AnalyticsKpiCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// A titled list of bullet lines in the order given, one bullet for each entry.
class AnalyticsExecutiveSummary final : public engine::StatelessComponent {
 public:
  AnalyticsExecutiveSummary(std::string title, std::vector<std::string> lines)
      : title(std::move(title)), lines(std::move(lines)) {}
  std::string title;
  std::vector<std::string> lines;
  engine::Node build(engine::BuildContext& context) const override;
};

// The icon is given by name, and `color` applies to it alone; title and body take theirs from the
// theme.
struct AnalyticsInsightCardProps {
  std::string icon;
  engine::Color color;
  std::string title, body;
};

// One finding: an icon beside a bold title and a body text that may run over several lines.
class AnalyticsInsightCard final : public engine::StatelessComponent {
 public:
  explicit AnalyticsInsightCard(AnalyticsInsightCardProps props) : props(std::move(props)) {}
  AnalyticsInsightCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// A title and subtitle as a list tile on a flat card, with its own gap below for stacking.
class AnalyticsDetailCard final : public engine::StatelessComponent {
 public:
  AnalyticsDetailCard(std::string title, std::string subtitle)
      : title(std::move(title)), subtitle(std::move(subtitle)) {}
  std::string title, subtitle;
  engine::Node build(engine::BuildContext& context) const override;
};

// `chart` may be any node; the card sets its height. `legend` entries wrap onto further lines when
// they do not fit, and an empty legend takes no space.
struct AnalyticsChartCardProps {
  std::string title, subtitle;
  engine::Node chart;
  std::vector<engine::Node> legend;
};

// Frames a chart with its heading and, if there is one, its legend between the two.
class AnalyticsChartCard final : public engine::StatelessComponent {
 public:
  explicit AnalyticsChartCard(AnalyticsChartCardProps props) : props(std::move(props)) {}
  AnalyticsChartCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// One legend entry: a colour sample and its label. The caller must pass the same colour as the
// series, as nothing ties the two together.
class AnalyticsChartLegend final : public engine::StatelessComponent {
 public:
  AnalyticsChartLegend(engine::Color color, std::string label, bool dashed = false)
      : color(color), label(std::move(label)), dashed(dashed) {}
  engine::Color color;
  std::string label;
  bool dashed;
  engine::Node build(engine::BuildContext& context) const override;
};

// Outlined chips, each with a count in a tinted circle before its label.
class AnalyticsRecordChips final : public engine::StatelessComponent {
 public:
  explicit AnalyticsRecordChips(std::vector<std::pair<std::string, int>> items) : items(std::move(items)) {}
  // Label and count; a vector and not a map, so the caller chooses the order and labels may
  // repeat.
  std::vector<std::pair<std::string, int>> items;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::analytics
