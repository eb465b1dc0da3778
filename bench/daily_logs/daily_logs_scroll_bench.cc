// Frame times of the daily logs list in a real window while it scrolls from
// top to bottom in steps of 40 px: a page of 24 days of a three-year farm,
// every day open. A frame runs from the scroll step to the end of the paint
// that shows it: the engine's work on the step, the wait for the frame
// clock's tick, and GTK's layout and paint (also printed on their own). Prints p50, p95 and the
// worst frame. Not a test: run by hand under Xvfb on a Release build:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/daily_logs_scroll_bench

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/daily_logs/farm_history.h"
#include "core/network/api_client_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/ui/element.h"
#include "features/farmer/presentation/pages/daily_logs_list_page.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

void tapEveryDayHeader(Element& root, const std::vector<std::string>& days) {
  std::vector<PrimitiveElement*> headers;
  std::function<void(Element&)> visit = [&](Element& e) {
    // A day item is keyed by its day and starts with its header's gesture region.
    if (std::find(days.begin(), days.end(), e.node().key()) != days.end()) {
      std::function<PrimitiveElement*(Element&)> gesture = [&](Element& x) -> PrimitiveElement* {
        auto* p = dynamic_cast<PrimitiveElement*>(&x);
        if (p && p->primitiveKind() == PrimitiveKind::Gesture) return p;
        PrimitiveElement* found = nullptr;
        x.forEachChild([&](Element& c) {
          if (!found) found = gesture(c);
        });
        return found;
      };
      if (auto* g = gesture(e)) headers.push_back(g);
      return;
    }
    e.forEachChild(visit);
  };
  visit(root);
  for (auto* h : headers) h->tap();
  std::printf("opened %zu days\n", headers.size());
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  testsupport::FakeBackend server;
  json page = json::array();
  for (const auto& log : bench_support::farmHistory(24 * 9))
    if (page.empty() || page.back()["log_date"] != log["log_date"]) page.push_back(log);
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs", {{"items", page}, {"total", 1095}});
  server.onJson("GET", "/api/v1/farmers/farms/5/recording-groups",
                json::array({{{"id", 1}, {"name", "House A"}}, {{"id", 2}, {"name", "House B"}}}));

  platform::ProviderContainer container(
      {hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))});
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(container, hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                make<hub::farmer::DailyLogsListPage>(5))));
  for (int i = 0; i < 400 && !gtk_tests::findLabel(w.window(), "Page 1 of 46"); ++i) {
    w.settle();
    g_usleep(5'000);
  }
  std::vector<std::string> days;
  for (const auto& log : page) days.push_back(log["log_date"].get<std::string>().substr(0, 10));
  tapEveryDayHeader(*w.host().tree().rootElement(), days);
  w.settle();
  w.settle();

  GtkAdjustment* adjustment = nullptr;
  for (GtkWidget* s : gtk_tests::findWidgets(w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); })) {
    GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(s));
    if (!adjustment || gtk_adjustment_get_upper(a) > gtk_adjustment_get_upper(adjustment)) adjustment = a;
  }
  if (!adjustment) {
    std::fprintf(stderr, "no scrolled list found\n");
    return 1;
  }
  struct Probe {
    gint64 start = 0, end = 0;
  } probe;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(w.window());
  g_signal_connect(clock, "before-paint", G_CALLBACK(+[](GdkFrameClock*, Probe* p) {
                     if (!p->start) p->start = g_get_monotonic_time();
                   }),
                   &probe);
  g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, Probe* p) {
                     if (p->start && !p->end) p->end = g_get_monotonic_time();
                   }),
                   &probe);
  std::vector<double> frames, paints;
  for (double y = 40;; y += 40) {
    const double bottom = gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment);
    if (gtk_adjustment_get_value(adjustment) >= bottom) break;
    probe = {};
    const gint64 start = g_get_monotonic_time();
    gtk_adjustment_set_value(adjustment, std::min(y, bottom));
    const gint64 giveUp = start + 2 * G_USEC_PER_SEC;
    while (!probe.end && g_get_monotonic_time() < giveUp) g_main_context_iteration(nullptr, TRUE);
    if (!probe.end) continue;  // nothing to redraw
    frames.push_back((probe.end - start) / 1000.0);
    paints.push_back((probe.end - probe.start) / 1000.0);
  }
  if (frames.empty()) {
    std::fprintf(stderr, "no frame was drawn\n");
    return 1;
  }
  std::printf("list height %.0f px, %zu frames\n", gtk_adjustment_get_upper(adjustment), frames.size());
  std::printf("frame (scroll step to painted): p50 %.2f ms, p95 %.2f ms, worst %.2f ms\n", percentile(frames, 0.5),
              percentile(frames, 0.95), *std::max_element(frames.begin(), frames.end()));
  std::printf("of which GTK layout and paint: p50 %.2f ms, p95 %.2f ms\n", percentile(paints, 0.5),
              percentile(paints, 0.95));
  w.mount(SizedBox(0, 0));
  w.settle();
  return 0;
}
