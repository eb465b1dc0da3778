// The collaboration list: a rebuild of the page holding 500 collaborations
// in the three-column grid, which each change of the window's width causes
// (and which asks the back end nothing).

#include <benchmark/benchmark.h>

#include "core/network/api_client_provider.h"
#include "engine/testing/tester.h"
#include "features/collaboration/presentation/pages/collaboration_list_page.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

// Measures how long the collaboration list page takes to follow a change of window width. A fake
// back end serves the generated items, the router opens the page through the real API client, and
// the timed loop starts once the first card is on screen. The loop only resizes the window, and
// the request log is checked afterwards to show that the data was fetched once.
json fiveHundred() {
  json items = json::array();
  for (int i = 1; i <= 500; ++i)
    items.push_back({{"id", i},
                     {"name", "Collaboration " + std::to_string(i)},
                     {"purpose", "Hatch eggs together, sell in bulk"},
                     {"status", i % 3 ? "active" : "completed"},
                     {"members", json::array({{{"id", 1000 + i}, {"user_id", 2}, {"status", "accepted"}}})}});
  return {{"items", items}};
}

void BM_RebuildCollaborationGrid(benchmark::State& st) {
  testsupport::FakeBackend server;
  server.onJson("GET", "/api/v1/collaborations/", fiveHundred());
  platform::Router router({.routes = {platform::route("/collaborations",
                                                      [](BuildContext&, const platform::RouteState&) {
                                                        return make<hub::collaboration::CollaborationListPage>();
                                                      })},
                           .initialLocation = "/collaborations"});
  Tester tester({1300, 720});
  tester.mount(make<platform::ProviderScope>(
      Node(platform::RouterView(router)),
      std::vector{hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))}));
  // The answer arrives asynchronously, so the tree is pumped until a card appears, for at most ten
  // seconds. Without the wait the loop could time a page that is still loading.
  tester.pumpUntil([&] { return tester.exists(byText("Collaboration 1")); }, std::chrono::seconds(10));
  tester.pump();
  bool wide = false;
  for (auto _ : st) {
    // The window was made 1300 wide and wide starts false, so the first pass sets 1301, the next
    // 1300. Every pass is therefore a real change of size, while one pixel hardly alters the
    // layout.
    tester.setWindowSize({wide ? 1300.0 : 1301.0, 720});
    wide = !wide;
  }
  // The one request allowed is the page's first load. The count is taken after the loop, so a
  // fetch recorded during a resize fails the run, as does a page that never asked.
  if (server.requestsTo("GET", "/api/v1/collaborations/").size() != 1) st.SkipWithError("a rebuild asked again");
  st.counters["collaborations"] = 500;
}
BENCHMARK(BM_RebuildCollaborationGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
