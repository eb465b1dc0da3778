/*
 * Drives the CRM analytics page against a fake server and checks the texts and chart data it
 * draws. A test builds its own app, registers the answer of the analytics route, opens the page
 * and waits for a text that proves loading is over. The answer has to be registered before the
 * page opens, because opening it sends the request. Most tests supply the answer themselves, while
 * the last one lets the back end compute it from leads.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>

#include "engine/testing/finder.h"
#include "shared/analytics/analytics_chart.h"
#include "tests/crm/crm_page_app.h"

namespace hub::crm {
namespace {

using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using nlohmann::json;
using testing::CrmPageApp;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Usable figures are mixed with odd ones: a text where hours belong ("soon"), a stage the back end
// does not list ("hatching") and a month lacking both "month" and "won".
const json kFigures = {{"win_rate_pct", 62.5},
                       {"won_count", 5},
                       {"lost_count", 3},
                       {"pipeline_open_count", 11},
                       {"stale_leads_count", 2},
                       {"total_pipeline_value", 1500.5},
                       {"pipeline_value_by_stage", {{"quoted", 1000}, {"hatching", 500.5}}},
                       {"avg_hours_in_stage", {{"new", 36.5}, {"quoted", 2}, {"contacted", "soon"}}},
                       {"funnel", {{{"label", "New"}, {"count", 9}}, {{"label", "Won"}, {"count", 5}}}},
                       {"monthly_trend", {{{"month", "2025-03"}, {"created", 4}, {"won", 1}}, {{"created", 2}}}},
                       {"by_source", {{"market day", 7}, {"radio", 1}}}};

struct AnalyticsApp : CrmPageApp {
  // `ready` must be a text that appears only once the answer is drawn. The default also serves
  // answers without any sources, as the cases further down show.
  void open(const json& answer, const std::string& ready = "By source") {
    server.onJson("GET", "/api/v1/crm/analytics", answer);
    go("/crm/analytics");
    waitFor(ready);
  }
  // The pointers lead into the live element tree, so call this again after a step that may rebuild
  // the page instead of keeping them.
  std::vector<const analytics::AnalyticsChartProps*> charts() {
    std::vector<const analytics::AnalyticsChartProps*> out;
    for (auto* element : tester.findAll(engine::byType<analytics::AnalyticsChart>()))
      out.push_back(&element->node().as<analytics::AnalyticsChart>()->props);
    return out;
  }
  // The funnel comes first and the trend second. With no chart on the page `at(0)` throws, so call
  // this only where a funnel is expected.
  const platform::charts::BarChartData& funnel() {
    return std::get<platform::charts::BarChartData>(charts().at(0)->data);
  }
};

bool shows(AnalyticsApp& app, const std::string& text) { return app.tester.exists(byText(text)); }

TEST(CrmAnalytics, FiguresAreShownAsSentWithLabelsAndHours) {
  AnalyticsApp app;
  app.open(kFigures);
  for (const char* text :
       {"62.5%", "5", "3", "11", "2", "1500.5 MWK", "Pipeline value by stage", "Quoted", "1000 MWK", "hatching",
        "500.5 MWK", "New", "36.5 h", "2.0 h", "Contacted", "soon", "market day", "7", "radio"})
    EXPECT_TRUE(shows(app, text)) << text;
  const auto& bars = app.funnel();
  ASSERT_EQ(bars.groups.size(), 2u);
  // The axis ends one above the largest count: 9 gives 10 here, and the cases of the next test
  // expect 1 for all zeros and 4 for a largest count of 3.
  EXPECT_EQ(bars.maxY, 10);
  EXPECT_EQ(bars.groups[1].rods[0].value, 5);
  EXPECT_EQ(bars.groups[0].rods[0].width, 16);
  EXPECT_EQ(bars.bottom.label(1)->text, "Won");
  EXPECT_FALSE(bars.bottom.label(2));
  EXPECT_EQ(app.charts().at(0)->height, 220);
  const auto* trend = app.charts().at(1);
  EXPECT_EQ(trend->height, 200);
  const auto& lines = std::get<platform::charts::LineChartData>(trend->data);
  ASSERT_EQ(lines.series.size(), 2u);
  // The month "2025-03" is cut to "03"; the entry without a month keeps its place with an empty
  // label, and its absent "won" is drawn as 0.
  EXPECT_EQ(lines.bottom.label(0)->text, "03");
  EXPECT_EQ(lines.bottom.label(1)->text, "");
  EXPECT_EQ(lines.series[0].points[1].y, 2);
  EXPECT_EQ(lines.series[1].points[1].y, 0);
}

TEST(CrmAnalytics, AbsentAndOddValuesNeverFailThePage) {
  struct Case {
    json answer;
    std::vector<std::string> shown, hidden;
    // A negative value means that no funnel chart is expected, so the chart checks are skipped.
    double funnelMax;
  };
  const Case cases[] = {
      {{{"won_count", 1}},
       {"0", "0 MWK", "0%", "No stage timing data yet", "No funnel data", "No trend data"},
       {"Pipeline value by stage"},
       -1},
      {{{"pipeline_value_by_stage", json::object()},
        {"funnel", {{{"label", "New"}, {"count", 0}}, {{"label", "Won"}, {"count", 0}}}}},
       {"No stage timing data yet"},
       {"Pipeline value by stage", "No funnel data"},
       1},
      {{{"win_rate_pct", "n/a"}, {"funnel", {{{"label", "New"}, {"count", "many"}}, {{"count", 2.5}}, {{"count", 3}}}}},
       {"n/a%"},
       {},
       4},
  };
  for (const auto& c : cases) {
    AnalyticsApp app;
    app.open(c.answer);
    for (const auto& text : c.shown) EXPECT_TRUE(shows(app, text)) << text << " in " << c.answer.dump();
    for (const auto& text : c.hidden) EXPECT_FALSE(app.tester.exists(byText(text))) << text;
    if (c.funnelMax > 0) {
      EXPECT_EQ(app.funnel().maxY, c.funnelMax) << c.answer.dump();
      // "many" and 2.5 must both be drawn as 0, neither rounded nor dropped; the whole number 3 is
      // kept.
      for (const auto& group : app.funnel().groups) EXPECT_TRUE(group.rods[0].value == 0 || group.rods[0].value == 3);
    }
  }
}

TEST(CrmAnalytics, StagesThatArriveLateRelabelTheRows) {
  AnalyticsApp app;
  // Index 3 is the "quoted" stage in the list that serveCrm builds.
  app.backend->stages[3]["label"] = "Price sent";
  app.server.on("GET", "/api/v1/crm/pipeline-stages", [&](const RecordedRequest&) {
    return Reply::json(app.backend->stages).after(std::chrono::milliseconds(300));
  });
  // Waiting for "Quoted" proves that the page draws a label made from the key before the delayed
  // stage list arrives.
  app.open({{"pipeline_value_by_stage", {{"quoted", 10}}}}, "Quoted");
  app.waitFor("Price sent");
  EXPECT_FALSE(app.tester.exists(byText("Quoted")));
}

TEST(CrmAnalytics, ExportWorksFromTheErrorViewAndSaysWhenItFails) {
  AnalyticsApp app;
  app.server.onJson("GET", "/api/v1/crm/analytics", {{"detail", "busy"}}, 500);
  app.go("/crm/analytics");
  app.waitFor("Failed to load");
  // The server's own detail stays hidden when loading fails, whereas a failed export does show it,
  // as checked below.
  EXPECT_FALSE(app.tester.exists(byTextContaining("busy")));
  app.tester.tap(byTooltip("Export CSV"));
  app.waitForContaining("Saved crm-analytics.csv\n");
  const std::string shown = app.tester.textOf(byTextContaining("Saved crm-analytics.csv"));
  // The message has the file's path on its second line, so everything after the line break is the
  // path.
  const std::string saved = shown.substr(shown.find('\n') + 1);
  EXPECT_EQ(saved.rfind(std::string(g_getenv("QH_DOCUMENTS_DIR")) + "/crm-analytics", 0), 0u) << saved;
  EXPECT_TRUE(g_file_test(saved.c_str(), G_FILE_TEST_EXISTS));

  app.server.onJson("GET", "/api/v1/crm/analytics/export", {{"detail", "No export today"}}, 500);
  app.tester.tap(byTooltip("Export CSV"));
  app.waitForContaining("Export failed: ");
  EXPECT_TRUE(app.tester.exists(byTextContaining("No export today")));

  // Retry loads again, through the loading view, and shows the figures.
  app.server.onJson("GET", "/api/v1/crm/analytics", kFigures);
  app.tester.tap(byText("Try Again"));
  app.waitFor("62.5%");
  // One failed load and one retry make two; the two export requests are not counted.
  EXPECT_EQ(app.requestsTo("GET", "/crm/analytics"), 2u);
}

// The fake back end computes its figures from the leads it holds.
TEST(CrmAnalytics, TheBackEndCountsItsLeads) {
  AnalyticsApp app;
  app.backend->addLead({{"name", "A"}, {"stage", "won"}, {"source", "radio"}, {"created_at", "2025-03-02T08:00:00Z"}});
  app.backend->addLead({{"name", "B"}, {"stage", "lost"}, {"source", "radio"}});
  // The back end reads 250 as a floating-point number, hence "250.0 MWK" below, where the fixed
  // figures gave "1000 MWK".
  app.backend->addLead({{"name", "C"}, {"stage", "quoted"}, {"estimated_value", 250}, {"hours_in_stage", 12}});
  app.go("/crm/analytics");
  app.waitFor("50.0%");
  for (const char* text : {"250.0 MWK", "Quoted", "12.0 h", "radio"}) EXPECT_TRUE(shows(app, text)) << text;
  // The funnel has a group for each of the seven built-in stages, including those that hold no
  // lead.
  EXPECT_EQ(app.funnel().groups.size(), 7u);
}

}  // namespace
}  // namespace hub::crm
