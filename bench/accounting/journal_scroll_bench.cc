// Frame times of the journal entries list in a real window while a ledger of
// 10,000 entries is scrolled to its bottom, one step a frame: steps of 40 px
// (or `step`) over the last 100,000 px (or `span`; 0: the whole list, from
// the top); `entries` replaces the 10,000 for a comparison. A frame runs from the step to the end of the paint
// that shows it (see bench/support/frame_scroll.h); the goal is p95 ≤ 16 ms.
// Not a test: run by hand under Xvfb on a Release build:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/accounting_journal_scroll_bench [step] [span] [entries]

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/frame_scroll.h"
#include "core/network/api_client_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/accounting/accounting_routes.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

int kEntries = 10'000;

json ledger() {
  static const char* statuses[] = {"posted", "posted", "posted", "draft", "void"};
  static const char* memos[] = {"Egg sales, market", "Layer mash, 50 kg", "Vaccination", "Transport", ""};
  json entries = json::array();
  for (int i = 0; i < kEntries; ++i) {
    char number[16], day[16];
    std::snprintf(number, sizeof number, "JE-%05d", kEntries - i);
    std::snprintf(day, sizeof day, "20%02d-%02d-%02d", 26 - i / 3650, 12 - (i / 300) % 12, 28 - i % 28);
    entries.push_back({{"id", kEntries - i},
                       {"entry_number", number},
                       {"entry_date", day},
                       {"memo", memos[i % 5]},
                       {"status", statuses[i % 5]}});
  }
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const double step = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 40.0;
  if (argc > 3) kEntries = std::max(1, std::atoi(argv[3]));
  const double span = argc > 2 ? std::max(0.0, std::atof(argv[2])) : 100'000.0;
  testsupport::FakeBackend server;
  // The back end's order: newest first.
  server.onJson("GET", "/api/v1/accounting/journal-entries", ledger());
  platform::ProviderContainer container(
      {hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))});
  platform::Router router({.routes = hub::accounting::accountingRoutes(), .initialLocation = "/accounting/journal"});
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(container, hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                make<platform::RouterView>(router))));
  char first[16];
  std::snprintf(first, sizeof first, "JE-%05d", kEntries);
  if (!bench_support::waitForLabel(w, first)) {
    std::fprintf(stderr, "the list never showed\n");
    return 1;
  }
  w.settle();
  GtkAdjustment* adjustment = bench_support::listAdjustment(w.window());
  if (!adjustment) {
    std::fprintf(stderr, "no scrolled list found\n");
    return 1;
  }
  if (span > 0) {
    // Far down the list first: every item from there on is built and measured afresh.
    const double bottom = gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment);
    gtk_adjustment_set_value(adjustment, std::max(0.0, bottom - span));
    w.settle();
    w.settle();
  }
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
  const bool reachedEnd = bench_support::waitForLabel(w, "JE-00001");
  std::printf("load after: %s\n", bench_support::loadAverage().c_str());
  std::printf("%d entries, %.0f px of list, %zu frames of %.0f px%s\n", kEntries, gtk_adjustment_get_upper(adjustment),
              scroll.frames.size(), step, reachedEnd ? "" : " (the last entry never showed)");
  bench_support::printFrameFigures(scroll);
  w.mount(SizedBox(0, 0));
  w.settle();
  return 0;
}
