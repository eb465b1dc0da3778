#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/charts/axis.h"
#include "platform/charts/bar_chart.h"
#include "platform/charts/line_chart.h"
#include "platform/charts/pie_chart.h"

using namespace platform::charts;

namespace {

// An ARGB32 image surface to paint into and read pixels back from.
struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Un-premultiplied 0xAARRGGBB of one pixel.
  std::uint32_t pixel(int x, int y) {
    cairo_surface_flush(surface);
    auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                 y * cairo_image_surface_get_stride(surface));
    std::uint32_t p = row[x];
    unsigned a = p >> 24;
    if (a == 0) return 0;
    auto un = [&](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
  }
};

LineSeries series(std::vector<ChartPoint> pts) {
  LineSeries s;
  s.points = std::move(pts);
  return s;
}

}  // namespace

TEST(Axis, AutomaticIntervalIsANiceFifthOfTheRange) {
  struct Case {
    double min, max, interval;
  } cases[] = {{0, 50, 10}, {0, 40, 10}, {0, 12, 2.5}, {0, 7, 2}, {0, 1, 0.2}, {0, 300, 100}, {5, 5, 1}, {-10, 10, 5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(automaticInterval(c.min, c.max), c.interval) << c.min << ".." << c.max;
}

TEST(Axis, TicksIncludeBothEndsAndEveryMultipleBetween) {
  EXPECT_EQ(axisTickValues(0, 100, 25), (std::vector<double>{0, 25, 50, 75, 100}));
  // Ends that are not multiples are added, without duplicating those that are.
  EXPECT_EQ(axisTickValues(0, 37.5, 10), (std::vector<double>{0, 10, 20, 30, 37.5}));
  EXPECT_EQ(axisTickValues(3, 29, 6), (std::vector<double>{3, 6, 12, 18, 24, 29}));
  // Grid lines are the multiples only.
  EXPECT_EQ(gridValues(0, 37.5, 10), (std::vector<double>{0, 10, 20, 30}));
  EXPECT_TRUE(gridValues(0, 10, 0).empty());
  EXPECT_TRUE(gridValues(10, 0, 1).empty());
}

TEST(Scale, MapsBothWaysAndSurvivesAnEmptyDomain) {
  LinearScale y{0, 100, 200, 0};  // screen y grows downwards
  EXPECT_DOUBLE_EQ(y.map(0), 200);
  EXPECT_DOUBLE_EQ(y.map(25), 150);
  EXPECT_DOUBLE_EQ(y.invert(150), 25);
  LinearScale flat{5, 5, 0, 100};
  EXPECT_DOUBLE_EQ(flat.map(5), 50);
}

TEST(LineChart, PlotAreaLeavesRoomForShownAxesOnly) {
  LineChartData d;
  d.left = {true, 36, {}, {}};
  d.bottom = {true, 22, {}, {}};
  d.top = {false, 50, {}, {}};
  auto r = plotArea(d, 300, 240);
  EXPECT_DOUBLE_EQ(r.left, 36);
  EXPECT_DOUBLE_EQ(r.top, 0);
  EXPECT_DOUBLE_EQ(r.width, 264);
  EXPECT_DOUBLE_EQ(r.height, 218);
}

// The side labels at the top and bottom ticks are centred on the plot's
// edges; where no titles stand beside those edges they still fit in.
TEST(Axis, TheEndLabelsOfASideAxisStayInsideTheChart) {
  AxisTitles left{true, 36, {}, [](double v) -> std::optional<TickLabel> {
                    return TickLabel{.text = std::to_string(int(v)), .fontSize = 11};
                  }};
  Canvas c(10, 10);
  cairo_select_font_face(c.cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(c.cr, 11);
  cairo_text_extents_t ext;
  cairo_text_extents(c.cr, "172", &ext);
  auto fits = [&](const ChartRect& plot, double height) {
    // The label's middle is at 0.35 of its size above the baseline.
    const double top = plot.top + 11 * 0.35 + ext.y_bearing;
    const double bottom = plot.bottom() + 11 * 0.35 + ext.y_bearing + ext.height;
    EXPECT_GE(top, 0);
    EXPECT_LE(bottom, height);
  };
  LineChartData line;
  line.series = {series({{0, 0}, {1, 172}})};
  line.left = left;
  fits(plotArea(line, 300, 200), 200);
  line.bottom = {true, 22, {}, {}};
  EXPECT_DOUBLE_EQ(plotArea(line, 300, 200).bottom(), 178);  // the bottom titles' room is enough
  BarChartData bars;
  bars.groups = {{0, {{172, 0xFF000000, 10}}}};
  bars.left = left;
  fits(barPlotArea(bars, 300, 200), 200);
}

TEST(LineChart, AxisLabelsAskTheLabelFunctionForEachTick) {
  AxisTitles a;
  a.show = true;
  a.interval = 1;
  a.label = [](double v) -> std::optional<TickLabel> {
    if (int(v) % 2 != 0) return std::nullopt;
    return TickLabel{std::to_string(int(v))};
  };
  auto ticks = placeAxisTicks(a, 0, 4, 0, 400);
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[1].label.text, "2");
  EXPECT_DOUBLE_EQ(ticks[1].pixel, 200);
  a.show = false;
  EXPECT_TRUE(placeAxisTicks(a, 0, 4, 0, 400).empty());
}

TEST(LineChart, CurveSegmentsPassThroughEveryPointWithSmoothTangents) {
  std::vector<ChartPoint> px = {{0, 0}, {10, 10}, {20, 0}};
  auto segs = curveSegments(px, 0.5);
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_EQ(segs[0].from, px[0]);
  EXPECT_EQ(segs[0].to, px[1]);
  EXPECT_EQ(segs[1].to, px[2]);
  // At the peak the curve arrives and leaves horizontally (neighbours level).
  EXPECT_DOUBLE_EQ(segs[0].control2.y, 10);
  EXPECT_DOUBLE_EQ(segs[1].control1.y, 10);
  // Continuity: incoming and outgoing control points mirror about the joint.
  EXPECT_DOUBLE_EQ(segs[0].control2.x + segs[1].control1.x, 2 * px[1].x);
  EXPECT_TRUE(curveSegments({{1, 1}}, 0.5).empty());
}

TEST(LineChart, HitTestFindsTheNearestPointWithinTheRadius) {
  LineChartData d;
  d.series = {series({{0, 0}, {1, 10}, {2, 5}}), series({{0, 9}, {1, 0}, {2, 10}})};
  d.minY = 0;
  d.maxY = 10;
  // 200 × 100 plot: x = 0, 100, 200; y = 100 - 10·value.
  auto hit = hitTestLineChart(d, 200, 100, 98, 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->series, 0);
  EXPECT_EQ(hit->index, 1);
  hit = hitTestLineChart(d, 200, 100, 4, 12);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->series, 1);
  EXPECT_EQ(hit->index, 0);
  EXPECT_FALSE(hitTestLineChart(d, 200, 100, 50, 50, 12));
}

TEST(LineChart, PaintsAreaFillDashesAndBandsIntoASurface) {
  Canvas c(200, 100);
  LineChartData d;
  auto s = series({{0, 5}, {1, 5}});
  s.colour = 0xFFFF7A00;
  s.areaColour = 0xFF2E7D32;
  s.width = 4;
  d.series.push_back(s);
  auto dashed = series({{0, 9}, {1, 9}});
  dashed.colour = 0xFF1565C0;
  dashed.dashes = {10, 10};
  dashed.width = 2;
  d.series.push_back(dashed);
  d.bands.push_back(BandSeries{{{0, 8}, {1, 8}}, {{0, 6}, {1, 6}}, 0xFFC62828});
  d.minY = 0;
  d.maxY = 10;
  d.grid.horizontal = d.grid.vertical = false;
  paintLineChart(c.cr, d, 200, 100);
  EXPECT_EQ(c.pixel(100, 50), 0xFFFF7A00u);  // the line at value 5
  EXPECT_EQ(c.pixel(100, 80), 0xFF2E7D32u);  // area below it
  EXPECT_EQ(c.pixel(100, 30), 0xFFC62828u);  // inside the band 6..8
  EXPECT_EQ(c.pixel(5, 10), 0xFF1565C0u);    // first dash of the dashed line
  EXPECT_EQ(c.pixel(15, 10), 0u);            // its first gap
}

TEST(BarChart, LayoutGivesEachGroupAnEqualSlotAndHitTestsBars) {
  BarChartData d;
  d.groups = {{0, {{10, 0xFF000000, 10}}}, {1, {{5, 0xFF000000, 10}, {2, 0xFF000000, 10}}}};
  d.maxY = 10;
  auto bars = layoutBars(d, 200, 100);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_DOUBLE_EQ(bars[0].rect.left, 45);  // slot 0..100 centred at 50
  EXPECT_DOUBLE_EQ(bars[0].rect.height, 100);
  EXPECT_DOUBLE_EQ(bars[1].rect.left, 139);  // two rods of 10 with a gap of 2 around 150
  EXPECT_DOUBLE_EQ(bars[1].rect.top, 50);
  EXPECT_DOUBLE_EQ(bars[2].rect.left, 151);
  auto hit = hitTestBarChart(d, 200, 100, 155, 95);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->group, 1);
  EXPECT_EQ(hit->rod, 1);
  EXPECT_FALSE(hitTestBarChart(d, 200, 100, 155, 50));  // above the short rod
  Canvas c(200, 100);
  d.grid.horizontal = false;
  d.groups[0].rods[0].colour = 0xFFFF7A00;
  paintBarChart(c.cr, d, 200, 100);
  EXPECT_EQ(c.pixel(50, 50), 0xFFFF7A00u);
  EXPECT_EQ(c.pixel(20, 50), 0u);
}

TEST(PieChart, SectionsShareTheCircleByValueAndTheHoleIsNotHit) {
  PieChartData d;
  d.sections = {{3, 0xFFFF7A00, 30}, {0, 0xFF000000, 30}, {1, 0xFF1565C0, 30}};
  d.centreSpaceRadius = 20;
  d.startDegree = -90;
  auto slices = layoutPie(d);
  ASSERT_EQ(slices.size(), 2u);  // a zero value gets no slice
  EXPECT_DOUBLE_EQ(slices[0].sweepDegree, 270);
  EXPECT_EQ(slices[1].section, 2);
  EXPECT_DOUBLE_EQ(slices[1].startDegree, 180);
  // Centre (50, 50); ring from radius 20 to 50. Right of centre: 90° into
  // the first slice; left (180°..270° clockwise from 3 o'clock): the second.
  EXPECT_EQ(hitTestPieChart(d, 100, 100, 85, 50), 0);
  EXPECT_EQ(hitTestPieChart(d, 100, 100, 15, 45), 2);
  EXPECT_FALSE(hitTestPieChart(d, 100, 100, 55, 50));  // in the hole
  EXPECT_FALSE(hitTestPieChart(d, 100, 100, 99, 99));  // outside the ring
  Canvas c(100, 100);
  paintPieChart(c.cr, d, 100, 100);
  EXPECT_EQ(c.pixel(85, 50), 0xFFFF7A00u);
  EXPECT_EQ(c.pixel(15, 45), 0xFF1565C0u);
  EXPECT_EQ(c.pixel(50, 50), 0u);
  EXPECT_TRUE(layoutPie(PieChartData{}).empty());
}
