// Peak RSS growth over a sweep of 200 navigations through the route table in
// a real window: a signed-in farmer (local database on) opens the table's
// pages in turn, each answered by a back end that answers every read; the
// peak RSS after the 20th navigation is compared with the peak after the
// 200th. Goal: ≤ 5 MiB of growth. Prints the figures; asserts nothing.
//   xvfb-run -a build/bench/navigation_growth [navigations [locations]]
// The counted navigations follow one first round through the table: each
// page's first open brings in its code, fonts, images and GTK's caches
// (about 20 MiB over the 186 pages; librsvg maps 6.6 MiB on the first SVG
// image, in the new listing's form), kept once and not per navigation, so
// what grows after that round is what navigating keeps. With a number of
// locations (say 20) the sweep goes round the table's first ones only.

#include <gtk/gtk.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/process_rss.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/app_harness/every_read_answered.h"
#include "tests/support/app_harness/route_samples.h"

namespace {

using benchsupport::readRss;
using benchsupport::Rss;

// Until the back end has heard nothing new for a while (or three seconds pass).
void settleRequests(testsupport::AppHarness& app, gtk_tests::Window& w) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::seconds(3);
  std::size_t seen = app.server.requests().size();
  auto quietSince = Clock::now();
  while (Clock::now() < until && Clock::now() - quietSince < std::chrono::milliseconds(40)) {
    engine::drainMainLoop();
    w.settle();
    if (app.server.requests().size() != seen) {
      seen = app.server.requests().size();
      quietSince = Clock::now();
    }
  }
  w.settle();
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  setenv("QH_SOURCE_ASSETS", QH_SOURCE_ASSETS_DIR, 0);  // the fonts and images the pages show
  const int navigations = argc > 1 ? atoi(argv[1]) : 200;
  constexpr int kBaseline = 20;
  hub::onboarding::OnboardingRegistry::setComplete(true);
  testsupport::AppHarness app("farmer", {.localDatabase = true});
  app.useRealClock();
  testsupport::answerEveryRead(app.server, 1, "Bench");
  std::vector<std::string> locations;
  for (const auto& pattern : testsupport::routePatterns(testsupport::AppHarness::routeTable()))
    if (!pattern.starts_with("/login") && !pattern.starts_with("/admin"))
      locations.push_back(testsupport::sampleLocation(pattern));
  if (argc > 2 && atoi(argv[2]) > 0 && size_t(atoi(argv[2])) < locations.size())
    locations.resize(size_t(atoi(argv[2])));

  platform::Router router({.routes = testsupport::AppHarness::routeTable(), .initialLocation = "/home"});
  gtk_tests::Window w(1280, 720);
  w.mount(platform::ProviderScope(app.container(), hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                      engine::make<platform::RouterView>(router))));
  settleRequests(app, w);
  const Rss beforeRound = readRss();
  for (const auto& location : locations) {
    router.go(location);
    settleRequests(app, w);
  }
  const Rss afterRound = readRss();
  Rss atBaseline;
  for (int i = 1; i <= navigations; ++i) {
    router.go(locations[size_t(i - 1) % locations.size()]);
    settleRequests(app, w);
    if (i == kBaseline) atBaseline = readRss();
  }
  const Rss atEnd = readRss();
  w.mount(engine::SizedBox(0, 0));
  w.settle();
  std::printf("first round over %zu locations: peak RSS %.1f -> %.1f MiB\n", locations.size(),
              beforeRound.peak / 1024.0, afterRound.peak / 1024.0);
  std::printf(
      "then %d navigations: peak RSS %.1f MiB after the %dth, %.1f MiB after the last: "
      "growth %.1f MiB (goal <= 5: %s); current RSS %.1f -> %.1f MiB\n",
      navigations, atBaseline.peak / 1024.0, kBaseline, atEnd.peak / 1024.0, (atEnd.peak - atBaseline.peak) / 1024.0,
      atEnd.peak - atBaseline.peak <= 5 * 1024 ? "met" : "missed", atBaseline.now / 1024.0, atEnd.now / 1024.0);
  return 0;
}
