// Rebuilds of the daily records insights page's data view in a real window:
// a farm of 10 recording groups with 90 days of logs in each window (2 × 900
// logs), the 90-day period shown. Each rebuild is started at the start of a
// frame of the window's frame clock (the page rebuilt from the same
// insights, as after a period's reload or a theme change) and timed to the
// end of the paint that shows it: the engine's build and reconciliation of
// the whole view (also printed on its own), then GTK's layout and paint.
// The goal is p95 ≤ 16 ms. Not a test: run by hand under Xvfb on a Release
// build:
// With "relayout" every rebuild also has GTK measure, place and paint every
// box, row and column of the view anew (the texts keep their measures), as
// when new figures change the sizes everywhere.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/insights_rebuild_bench [rebuilds] [relayout]

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/frame_scroll.h"
#include "core/network/api_client_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/gtk/layout_widget.h"
#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"
#include "features/farm_analytics/data/daily_records_insights.h"
#include "features/farm_analytics/farm_analytics_routes.h"
#include "features/farm_analytics/presentation/pages/daily_records_insights_page.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using namespace bench_support;
using nlohmann::json;
using platform::DateTime;

json windowLogs(const hub::farm_analytics::DayWindow& window, int firstId) {
  json logs = json::array();
  for (int day = 0; day < 90; ++day)
    for (int group = 1; group <= 10; ++group)
      logs.push_back({{"id", firstId++},
                      {"log_date", window.first.addDays(day).toIso8601().substr(0, 10)},
                      {"group_id", group},
                      {"eggs_collected", 80 + (day * group) % 30},
                      {"feed_quantity", 10.5 + group},
                      {"mortality_count", (day + group) % 17 == 0 ? 1 : 0},
                      {"eggs_sold", 50},
                      {"eggs_stored", 10},
                      {"eggs_broken", 1}});
  return logs;
}

// Rebuilds the page at the start of each frame and times it to the paint.
class FrameRebuild {
 public:
  FrameRebuild(GtkWidget* window, ComponentTree& tree, Element& page, bool relayout)
      : window_(window), tree_(tree), page_(page), relayout_(relayout) {
    clock_ = gtk_widget_get_frame_clock(window);
    painted_ = g_signal_connect(clock_, "after-paint",
                                G_CALLBACK(+[](GdkFrameClock*, FrameRebuild* r) { r->frameEnded(); }), this);
  }
  ~FrameRebuild() { g_signal_handler_disconnect(clock_, painted_); }

  [[gnu::noinline]] bool run(int rebuilds) {
    left_ = rebuilds;
    gtk_widget_add_tick_callback(
        window_,
        +[](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean { return static_cast<FrameRebuild*>(data)->tick(); },
        this, nullptr);
    const gint64 giveUp = g_get_monotonic_time() + 120 * G_USEC_PER_SEC;
    while (left_ > 0 && g_get_monotonic_time() < giveUp) g_main_context_iteration(nullptr, TRUE);
    return left_ <= 0;
  }

  std::vector<double> frames, builds, cpu;

 private:
  gboolean tick() {
    if (left_ <= 0) return G_SOURCE_REMOVE;
    if (startedAt_) return G_SOURCE_CONTINUE;  // the last one is not painted yet
    startedAt_ = g_get_monotonic_time();
    startCpu_ = threadCpuTime();
    page_.markNeedsBuild();
    tree_.runFrame();
    if (relayout_) queueResizeAll(gtk_bin_get_child(GTK_BIN(window_)));
    builds.push_back((g_get_monotonic_time() - startedAt_) / 1000.0);
    return G_SOURCE_CONTINUE;
  }

  void frameEnded() {
    if (!startedAt_) return;
    frames.push_back((g_get_monotonic_time() - startedAt_) / 1000.0);
    cpu.push_back((threadCpuTime() - startCpu_) / 1000.0);
    startedAt_ = 0;
    --left_;
  }

  static void queueResizeAll(GtkWidget* w) {
    if (gtk::is_layout_widget(w)) gtk_widget_queue_resize(w);
    if (GTK_IS_CONTAINER(w))
      gtk_container_forall(
          GTK_CONTAINER(w), +[](GtkWidget* c, gpointer) { queueResizeAll(c); }, nullptr);
  }

  GtkWidget* window_;
  ComponentTree& tree_;
  Element& page_;
  bool relayout_;
  GdkFrameClock* clock_;
  gulong painted_ = 0;
  int left_ = 0;
  gint64 startedAt_ = 0, startCpu_ = 0;
};

Element* findPage(Element& e) {
  if (e.node().as<hub::farm_analytics::DailyRecordsInsightsPage>()) return &e;
  Element* found = nullptr;
  e.forEachChild([&](Element& c) {
    if (!found) found = findPage(c);
  });
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const int rebuilds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const bool relayout = argc > 2 && std::string(argv[2]) == "relayout";
  const auto windows = hub::farm_analytics::insightWindows(DateTime::now(), 90);
  const json current = windowLogs(windows.current, 1), previous = windowLogs(windows.previous, 10'000);
  const std::string currentStart = windows.current.startParameter();
  testsupport::FakeBackend server;
  server.on("GET", "/api/v1/farmers/farms/5/daily-logs", [=](const testsupport::RecordedRequest& r) {
    const json& logs = r.queryParam("start_date") == currentStart ? current : previous;
    return testsupport::Reply::json({{"items", logs}, {"total", logs.size()}});
  });
  json groups = json::array();
  for (int id = 1; id <= 10; ++id)
    groups.push_back(
        {{"id", id}, {"name", "House " + std::to_string(id)}, {"baseline_quantity", 100}, {"sort_order", id}});
  server.onJson("GET", "/api/v1/farmers/farms/5/recording-groups", groups);
  platform::ProviderContainer container(
      {hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))});
  platform::Router router(
      {.routes = hub::farm_analytics::farmAnalyticsRoutes(), .initialLocation = "/farms/5/analytics/daily-records"});
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(container, hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                make<platform::RouterView>(router))));
  if (!waitForLabel(w, "90d")) {
    std::fprintf(stderr, "the page never showed\n");
    return 1;
  }
  GtkWidget* ninety = gtk_tests::findLabel(w.window(), "90d");
  while (ninety && !GTK_IS_BUTTON(ninety)) ninety = gtk_widget_get_parent(ninety);
  if (!ninety) {
    std::fprintf(stderr, "no 90d button\n");
    return 1;
  }
  gtk_button_clicked(GTK_BUTTON(ninety));
  if (!waitForLabel(w, "90 of 90 days with data")) {
    std::fprintf(stderr, "the 90-day view never showed\n");
    return 1;
  }
  g_usleep(300'000);  // the charts' rise
  w.settle();
  w.settle();
  Element* page = findPage(*w.host().tree().rootElement());
  if (!page) {
    std::fprintf(stderr, "no page element\n");
    return 1;
  }
  std::printf("load before: %s\n", loadAverage().c_str());
  FrameRebuild bench(w.window(), w.host().tree(), *page, relayout);
  if (!bench.run(rebuilds)) {
    std::fprintf(stderr, "the frames stopped\n");
    return 1;
  }
  std::printf("load after: %s\n", loadAverage().c_str());
  std::printf("%zu rebuilds of the 90-day view with 10 groups%s\n", bench.frames.size(),
              relayout ? ", each laid out anew" : "");
  std::printf("rebuild to painted frame: p50 %.2f ms, p95 %.2f ms, worst %.2f ms\n", percentile(bench.frames, 0.5),
              percentile(bench.frames, 0.95), *std::max_element(bench.frames.begin(), bench.frames.end()));
  std::printf("of which the engine's build and reconciliation: p50 %.2f ms, p95 %.2f ms\n",
              percentile(bench.builds, 0.5), percentile(bench.builds, 0.95));
  std::printf("CPU time of this thread per rebuild: p50 %.2f ms, p95 %.2f ms\n", percentile(bench.cpu, 0.5),
              percentile(bench.cpu, 0.95));
  w.mount(SizedBox(0, 0));
  w.settle();
  return 0;
}
