// The inbox with 2,000 notifications (or `count`) in a real window: the time
// from opening the page (the window drawn before) to the paint that shows its
// first row (the answer
// over loopback, its decoding, the first build; goal ≤ 100 ms), then frame
// times while the list scrolls from top to bottom one step a frame, in steps
// of 40 px (or `step`), from the step to the end of the paint that shows it
// (bench/support/frame_scroll.h; goal p95 ≤ 16 ms). Not a test: run by hand
// under Xvfb on a Release build:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/notifications_inbox_bench [step] [count]

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/frame_scroll.h"
#include "core/network/api_client_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/notifications/notifications_routes.h"
#include "platform/intl/date_time.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

json notification(int i) {
  static const char* types[] = {"order_shipped",     "message_new", "farm_alert",
                                "offer_received",    "welcome",     "knowledge_response_new",
                                "product_low_stock", "general"};
  json n = {{"id", i + 1},
            {"notification_type", types[i % 8]},
            {"title", "Notification " + std::to_string(i + 1)},
            {"message", "Something happened on the farm or in the market that you may want to look at."},
            {"is_read", i % 3 == 0},
            {"created_at", platform::DateTime::now().addSeconds(-i * 977).toUtc().toIso8601()}};
  if (i % 4 == 0) n["action_url"] = "/orders";
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const double step = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 40.0;
  const int total = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;
  json items = json::array();
  for (int i = 0; i < total; ++i) items.push_back(notification(i));
  testsupport::FakeBackend server;
  server.onJson("GET", "/api/v1/notifications", {{"items", items}, {"unread_count", total - (total + 2) / 3}});
  platform::ProviderContainer container(
      {hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))});
  // The window is drawn once before the inbox opens: its first paint (styles,
  // fonts) is the window's cost, not the page's.
  auto routes = hub::notifications::notificationsRoutes();
  routes.push_back(platform::route("/ready", [](BuildContext&, const platform::RouteState&) { return Text("Ready"); }));
  platform::Router router({.routes = std::move(routes), .initialLocation = "/ready"});
  gtk_tests::Window w(1280, 900);

  bench_support::Probe probe;
  gtk_widget_realize(w.window());
  GdkFrameClock* clock = gtk_widget_get_frame_clock(w.window());
  g_signal_connect(clock, "before-paint", G_CALLBACK(+[](GdkFrameClock*, bench_support::Probe* p) {
                     if (!p->start) p->start = g_get_monotonic_time();
                   }),
                   &probe);
  g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, bench_support::Probe* p) {
                     if (p->start && !p->end) p->end = g_get_monotonic_time();
                   }),
                   &probe);

  w.mount(platform::ProviderScope(container, hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                make<platform::RouterView>(router))));
  if (!bench_support::waitForLabel(w, "Ready")) {
    std::fprintf(stderr, "the window never showed\n");
    return 1;
  }
  w.settle();
  std::printf("load before: %s\n", bench_support::loadAverage().c_str());
  const gint64 mounted = g_get_monotonic_time();
  router.go("/notifications");
  if (!bench_support::waitForPaintedLabel(w.window(), probe, "Notification 1")) {
    std::fprintf(stderr, "the inbox never showed its first row\n");
    return 1;
  }
  const double firstRow = (probe.end - mounted) / 1000.0;
  w.settle();
  w.settle();
  GtkAdjustment* adjustment = bench_support::listAdjustment(w.window());
  if (!adjustment) {
    std::fprintf(stderr, "no scrolled list found\n");
    return 1;
  }
  gtk_adjustment_set_value(adjustment, 0);
  w.settle();
  bench_support::FrameScroll scroll(w.window(), adjustment);
  if (!scroll.run(step)) {
    std::fprintf(stderr, "the frames stopped while the list scrolled\n");
    return 1;
  }
  if (scroll.frames.empty()) {
    std::fprintf(stderr, "no frame was drawn\n");
    return 1;
  }
  const bool reachedEnd = bench_support::waitForLabel(w, "Notification " + std::to_string(total));
  std::printf("load after: %s\n", bench_support::loadAverage().c_str());
  std::printf("first row painted %.1f ms after the inbox was opened\n", firstRow);
  std::printf("%d rows, %.0f px of list, %zu frames of %.0f px%s\n", total, gtk_adjustment_get_upper(adjustment),
              scroll.frames.size(), step, reachedEnd ? "" : " (the last row never showed)");
  bench_support::printFrameFigures(scroll);
  w.mount(SizedBox(0, 0));
  w.settle();
  return 0;
}
