// Frame times of the daily logs list in a real window while a user reads a
// three-year farm (one record a day, 1,095 days) from its newest day to its
// oldest: each page of 24 days is opened day by day, scrolled from top to
// bottom in steps of 40 px, and left with "Next" for the following page,
// which the back end answers as it would.
//
// Each step is taken at the start of a frame of the window's frame clock
// (a tick callback), as GTK's own animated and kinetic scrolling move a
// scroller, and every step is painted before the next is taken. A frame
// runs from the step to the end of the paint that shows it: the engine's
// work on the step and GTK's layout and paint (the latter also printed on
// its own). Taking a step just after a paint would instead add the wait for
// the display's next frame (the frame clock runs at 60 Hz) to every frame.
// That wait is in the interval between painted frames, printed too with
// the frames that missed the display's pace, so work done outside the
// frame (an idle rebuild after a step) still shows. Page changes (Next to
// the new page painted: the first paint after which the window holds the
// new page's "Page n of m") are reported apart. Prints p50, p95 and the worst
// frame and the machine's load. Not a test: run by hand under Xvfb on a
// Release build:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/daily_logs_scroll_bench [pages]
// Under callgrind, only the page changes are counted when it starts with
// instrumentation off:
//   xvfb-run -a valgrind --tool=callgrind --instr-atstart=no build/bench/daily_logs_scroll_bench 4

#include <gtk/gtk.h>

#include <time.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/daily_logs/farm_history.h"
#include "bench/support/frame_scroll.h"
#include "core/network/api_client_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/ui/element.h"
#include "features/daily_logs/data/daily_farm_log_offline_service.h"
#include "features/daily_logs/presentation/pages/daily_logs_list_page.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using namespace bench_support;
using nlohmann::json;

constexpr int kDays = 1095;

// The farm's history as the back end lists it, newest first, one record a day.
json threeYears() {
  json days = json::array();
  for (const auto& log : bench_support::farmHistory(kDays * 9))
    if (days.empty() || days.back()["log_date"] != log["log_date"]) days.push_back(log);
  return days;
}

// Taps the header of every day of the page (a new page's days are all closed).
int openEveryDay(Element& root, const std::vector<std::string>& days) {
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
  return static_cast<int>(headers.size());
}

GtkWidget* nextButton(GtkWidget* window) {
  return gtk_tests::findWidget(window, [](GtkWidget* x) {
    if (!GTK_IS_BUTTON(x)) return false;
    gchar* tip = gtk_widget_get_tooltip_text(x);
    const bool next = tip && std::string(tip) == "Next";
    g_free(tip);
    return next;
  });
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const json history = threeYears();
  const int pageCount = (kDays + hub::daily_logs::kDailyLogsPageSize - 1) / hub::daily_logs::kDailyLogsPageSize;
  const int pagesToRead = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, pageCount) : pageCount;
  testsupport::FakeBackend server;
  server.on("GET", "/api/v1/farmers/farms/5/daily-logs", [&](const testsupport::RecordedRequest& r) {
    const int page = std::max(1, std::atoi(r.queryParam("page").value_or("1").c_str()));
    const int size = std::max(1, std::atoi(r.queryParam("page_size").value_or("24").c_str()));
    json items = json::array();
    for (int i = (page - 1) * size; i < std::min<int>(kDays, page * size); ++i) items.push_back(history[size_t(i)]);
    return testsupport::Reply::json({{"items", items}, {"total", kDays}});
  });
  server.onJson("GET", "/api/v1/farmers/farms/5/recording-groups",
                json::array({{{"id", 1}, {"name", "House A"}}, {{"id", 2}, {"name", "House B"}}}));

  platform::ProviderContainer container(
      {hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))});
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(container, hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                make<hub::daily_logs::DailyLogsListPage>(5))));
  Probe probe;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(w.window());
  g_signal_connect(clock, "before-paint", G_CALLBACK(+[](GdkFrameClock*, Probe* p) {
                     if (!p->start) p->start = g_get_monotonic_time();
                   }),
                   &probe);
  g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, Probe* p) {
                     if (p->start && !p->end) p->end = g_get_monotonic_time();
                   }),
                   &probe);

  std::printf("load before: %s\n", loadAverage().c_str());
  std::vector<double> frames, paints, cpu, intervals, pageChanges, pageChangeCpu;
  int undrawn = 0;
  double listHeight = 0;
  for (int page = 1; page <= pagesToRead; ++page) {
    const std::string label = "Page " + std::to_string(page) + " of " + std::to_string(pageCount);
    if (!waitForLabel(w, label)) {
      std::fprintf(stderr, "\"%s\" never showed\n", label.c_str());
      return 1;
    }
    w.settle();
    std::vector<std::string> days;
    for (int i = (page - 1) * hub::daily_logs::kDailyLogsPageSize;
         i < std::min(kDays, page * hub::daily_logs::kDailyLogsPageSize); ++i)
      days.push_back(history[size_t(i)]["log_date"].get<std::string>().substr(0, 10));
    openEveryDay(*w.host().tree().rootElement(), days);
    w.settle();
    w.settle();

    GtkAdjustment* adjustment = listAdjustment(w.window());
    if (!adjustment) {
      std::fprintf(stderr, "no scrolled list found\n");
      return 1;
    }
    listHeight += gtk_adjustment_get_upper(adjustment);
    // A new page may open where the last one was left.
    gtk_adjustment_set_value(adjustment, 0);
    w.settle();
    FrameScroll scroll(w.window(), adjustment);
    if (!scroll.run(40)) {
      std::fprintf(stderr, "the frames stopped while page %d scrolled\n", page);
      return 1;
    }
    frames.insert(frames.end(), scroll.frames.begin(), scroll.frames.end());
    paints.insert(paints.end(), scroll.paints.begin(), scroll.paints.end());
    cpu.insert(cpu.end(), scroll.cpu.begin(), scroll.cpu.end());
    intervals.insert(intervals.end(), scroll.intervals.begin(), scroll.intervals.end());
    undrawn += scroll.undrawn;
    if (page == pagesToRead) break;
    GtkWidget* next = nextButton(w.window());
    if (!next) {
      std::fprintf(stderr, "no \"Next\" button on page %d\n", page);
      return 1;
    }
    const gint64 pressed = g_get_monotonic_time(), pressedCpu = threadCpuTime();
    CALLGRIND_START_INSTRUMENTATION;
    gtk_button_clicked(GTK_BUTTON(next));
    const std::string following = "Page " + std::to_string(page + 1) + " of " + std::to_string(pageCount);
    const bool shown = waitForPaintedLabel(w.window(), probe, following);
    CALLGRIND_STOP_INSTRUMENTATION;
    if (!shown) continue;  // reported at the top of the loop
    pageChanges.push_back((probe.end - pressed) / 1000.0);
    pageChangeCpu.push_back((threadCpuTime() - pressedCpu) / 1000.0);
  }
  if (frames.empty()) {
    std::fprintf(stderr, "no frame was drawn\n");
    return 1;
  }
  std::printf("load after: %s\n", loadAverage().c_str());
  std::printf("%d pages of %d, %.0f px of list, %zu frames\n", pagesToRead, pageCount, listHeight, frames.size());
  bench_support::printFrameFigures(frames, paints, cpu, undrawn);
  if (!intervals.empty()) {
    const double pace = percentile(intervals, 0.5);
    const auto late = std::count_if(intervals.begin(), intervals.end(), [&](double i) { return i > 1.5 * pace; });
    std::printf("between painted frames: p50 %.2f ms, p95 %.2f ms, %td of %zu later than 1.5 x p50\n", pace,
                percentile(intervals, 0.95), late, intervals.size());
  }
  if (!pageChanges.empty())
    std::printf("page change (Next to the new page painted): p50 %.2f ms, p95 %.2f ms (CPU p50 %.2f ms, p95 %.2f ms)\n",
                percentile(pageChanges, 0.5), percentile(pageChanges, 0.95), percentile(pageChangeCpu, 0.5),
                percentile(pageChangeCpu, 0.95));
  w.mount(SizedBox(0, 0));
  w.settle();
  return 0;
}
