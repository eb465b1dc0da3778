// Frame times of the clients list in a real window after a farmer has pressed
// "Load more" 99 times (100 pages of 20: 2,000 client tiles), scrolled from
// the top to the bottom one step a frame, in steps of 40 px (or `step`). A
// frame runs from the step to the end of the paint that shows it (see
// bench/support/frame_scroll.h); the goal is p95 ≤ 16 ms. Not a test: run by
// hand under Xvfb on a Release build:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/booking_clients_scroll_bench [step] [pages]

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/frame_scroll.h"
#include "core/network/api_client_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/booking/booking_routes.h"
#include "features/booking/presentation/providers/client_list_provider.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

json client(int i) {
  static const char* tags[] = {"eggs", "broilers", "feed"};
  json c = {{"id", i + 1}, {"name", "Client " + std::to_string(i + 1)}, {"tags", {{{"name", tags[i % 3]}}}}};
  if (i % 2 == 0) c["contact_phone"] = "0999 " + std::to_string(100000 + i);
  if (i % 3 != 1) c["contact_email"] = "client" + std::to_string(i + 1) + "@farm.mw";
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const double step = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 40.0;
  const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
  const int total = pages * hub::booking::kClientListPageSize;
  testsupport::FakeBackend server;
  server.on("GET", "/api/v1/farmers/clients", [total](const testsupport::RecordedRequest& r) {
    const int page = std::max(1, std::atoi(r.queryParam("page").value_or("1").c_str()));
    const int size = std::max(1, std::atoi(r.queryParam("page_size").value_or("20").c_str()));
    json items = json::array();
    for (int i = (page - 1) * size; i < std::min(total, page * size); ++i) items.push_back(client(i));
    return testsupport::Reply::json({{"items", items}, {"total", total}});
  });
  server.onJson("GET", "/api/v1/crm/tags", json::array({{{"id", 1}, {"name", "eggs"}}, {{"id", 2}, {"name", "feed"}}}));
  platform::ProviderContainer container(
      {hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))});
  platform::Router router({.routes = hub::booking::bookingRoutes(), .initialLocation = "/booking/clients"});
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(container, hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                make<platform::RouterView>(router))));
  if (!bench_support::waitForLabel(w, "Client 1")) {
    std::fprintf(stderr, "the list never showed\n");
    return 1;
  }
  // "Load more" as the page's button does it, page after page.
  auto& list = container.notifier(hub::booking::clientListProvider);
  for (int page = 2; page <= pages; ++page) {
    detach(list.loadMore());
    const std::size_t want = std::size_t(page) * hub::booking::kClientListPageSize;
    const gint64 giveUp = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (container.read(hub::booking::clientListProvider).rows().size() < want && g_get_monotonic_time() < giveUp)
      g_main_context_iteration(nullptr, TRUE);
    if (container.read(hub::booking::clientListProvider).rows().size() < want) {
      std::fprintf(stderr, "page %d never arrived\n", page);
      return 1;
    }
  }
  w.settle();
  w.settle();
  GtkAdjustment* adjustment = bench_support::listAdjustment(w.window());
  if (!adjustment) {
    std::fprintf(stderr, "no scrolled list found\n");
    return 1;
  }
  gtk_adjustment_set_value(adjustment, 0);
  w.settle();
  std::printf("load before: %s\n", bench_support::loadAverage().c_str());
  bench_support::FrameScroll scroll(w.window(), adjustment);
  if (!scroll.run(step)) {
    std::fprintf(stderr, "the frames stopped while the list scrolled\n");
    return 1;
  }
  if (scroll.frames.empty()) {
    std::fprintf(stderr, "no frame was drawn\n");
    return 1;
  }
  const bool reachedEnd = bench_support::waitForLabel(w, "Client " + std::to_string(total));
  std::printf("load after: %s\n", bench_support::loadAverage().c_str());
  std::printf("%d tiles, %.0f px of list, %zu frames of %.0f px%s\n", total, gtk_adjustment_get_upper(adjustment),
              scroll.frames.size(), step, reachedEnd ? "" : " (the last tile never showed)");
  bench_support::printFrameFigures(scroll);
  w.mount(SizedBox(0, 0));
  w.settle();
  return 0;
}
