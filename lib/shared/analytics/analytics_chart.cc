/*
 * Draws the chart held in the props and keeps two pieces of state across builds: the progress of
 * the rise and the pointer's position. Each animation step and each hover change asks for a
 * rebuild, which scales a copy of the data for painting and tests the pointer against the unscaled
 * data for the tooltip. A new `dataKey` clears the pointer and starts the rise again. The scaling
 * helpers stand outside the state class and depend on nothing but their arguments.
 */
#include "shared/analytics/analytics_chart.h"

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "engine/ui/animation_controller.h"
#include "platform/intl/number_format.h"

namespace hub::analytics {

using namespace engine;
namespace charts = platform::charts;

charts::LineChartData animatedLine(charts::LineChartData data, double progress) {
  // The range stays put, so the lines rise into it.
  auto bounds = charts::lineChartBounds(data);
  // Fixed from the full data before any point moves; bounds worked out from the scaled points
  // would change with every step.
  data.minY = bounds.minY;
  data.maxY = bounds.maxY;
  // Points rise from the lower bound, not from zero: with minY 10, a point at 30 stands at 10 + 20
  // * 0.5 = 20 halfway through.
  for (auto& series : data.series)
    for (auto& p : series.points) p.y = bounds.minY + (p.y - bounds.minY) * progress;
  return data;
}

charts::BarChartData animatedBars(charts::BarChartData data, double progress) {
  // Taken before the rods shrink, so the scale holds still while they grow from zero; a rod of 8
  // is 4 high at half progress.
  data.maxY = charts::barChartMaxY(data);
  for (auto& group : data.groups)
    for (auto& rod : group.rods) rod.value *= progress;
  return data;
}

namespace {

// Whole values lose their decimals and others keep one: 3.0 gives "3" and 2.5 gives "2.5".
std::string barValueText(double v) { return platform::formatFixed(v, v == std::floor(v) ? 0 : 1); }

class AnalyticsChartState final : public State<AnalyticsChart> {
 public:
  void initState() override {
    listener_ = rise_.addListener([this] { setState(); });
    rise_.forward(0.0);
  }
  void didUpdate(const AnalyticsChart& old) override {
    // Only the key is compared. New data under an unchanged key is drawn on the next build at the
    // current progress, without a new rise.
    if (old.props.dataKey != widget().props.dataKey) {
      hover_.reset();
      rise_.forward(0.0);
    }
  }
  // The listener captures `this`, so it must be gone before the state is.
  void dispose() override { rise_.removeListener(listener_); }

  Node build(BuildContext& context) override {
    return LayoutBuilder([this](BuildContext& context, BoxConstraints constraints) {
      const auto& p = widget().props;
      // An explicit width wins, then the finite width on offer; 320 serves where the width is
      // unbounded, as in a sideways scroller.
      const double width = p.width ? *p.width : (std::isfinite(constraints.maxWidth) ? constraints.maxWidth : 320);
      const double height = p.height;
      const double t = rise_.value();
      std::function<void(cairo_t*, Size)> paint;
      std::optional<std::string> tip;
      if (auto* line = std::get_if<charts::LineChartData>(&p.data)) {
        auto shown = animatedLine(*line, t);
        paint = [shown](cairo_t* cr, Size s) { charts::paintLineChart(cr, shown, s.width, s.height); };
        if (hover_ && p.lineTooltip)
          if (auto spot = charts::hitTestLineChart(*line, width, height, hover_->x, hover_->y, 24))
            tip = p.lineTooltip(*spot);
      } else if (auto* bars = std::get_if<charts::BarChartData>(&p.data)) {
        auto shown = animatedBars(*bars, t);
        paint = [shown](cairo_t* cr, Size s) { charts::paintBarChart(cr, shown, s.width, s.height); };
        if (hover_) {
          if (auto bar = charts::hitTestBarChart(*bars, width, height, hover_->x, hover_->y)) {
            if (p.barTooltip)
              tip = p.barTooltip(*bar);
            else
              tip = barValueText(bars->groups[size_t(bar->group)].rods[size_t(bar->rod)].value);
          }
        }
      } else {
        auto pie = std::get<charts::PieChartData>(p.data);
        // Sections grow from 60% of their radius instead of from nothing: the factor is 0.6 at the
        // start, 0.8 halfway and 1 at the end.
        for (auto& section : pie.sections) section.radius *= 0.6 + 0.4 * t;
        paint = [pie](cairo_t* cr, Size s) { charts::paintPieChart(cr, pie, s.width, s.height); };
        if (hover_ && p.pieTooltip)
          if (auto section =
                  charts::hitTestPieChart(std::get<charts::PieChartData>(p.data), width, height, hover_->x, hover_->y))
            tip = p.pieTooltip(*section);
      }
      // An empty offset from the canvas clears `hover_`, and the tooltip goes with the next build.
      std::vector<Node> layers{Canvas({.paint = std::move(paint),
                                       .width = width,
                                       .height = height,
                                       .onHover = [this](std::optional<Offset> at) { setState([&] { hover_ = at; }); },
                                       .semantics = {.label = p.label}})};
      if (tip) {
        const auto& theme = theme::themeOf(context);
        TextStyle style = theme.textTheme.bodySmall;
        style.color = theme.colorScheme.onInverseSurface;
        // Placed right of and above the pointer, with 160 by 48 kept free for the tooltip. On a
        // chart 320 wide, a pointer at 200 asks for 212 and gets 160. The inner `max` keeps the
        // upper limit from falling below 0 on a small chart, which `std::clamp` does not allow.
        const double left = std::clamp(hover_->x + 12, 0.0, std::max(0.0, width - 160));
        const double top = std::clamp(hover_->y - 44, 0.0, std::max(0.0, height - 48));
        layers.push_back(
            Positioned({.left = left, .top = top}, Box({.padding = EdgeInsets::symmetric(8, 6),
                                                        .color = theme.colorScheme.inverseSurface.withOpacity(0.92),
                                                        .radius = BorderRadius::all(6),
                                                        .ignorePointer = true},
                                                       Text(*tip, {.style = style}))));
      }
      return SizedBox(width, height, Stack({}, std::move(layers)));
    });
  }

 private:
  AnimationController rise_{Millis(kAnalyticsChartAnimationMillis), 1.0};
  ChangeNotifier::ListenerId listener_{};
  // In the canvas's own coordinates, as the hit tests expect; empty while nothing is pointed at.
  std::optional<Offset> hover_;
};

}  // namespace

std::unique_ptr<StateBase> AnalyticsChart::createState() const { return std::make_unique<AnalyticsChartState>(); }

}  // namespace hub::analytics
