// The market page's tabs: a rebuild of a products tab of 20 cards and of an
// orders tab of 20 cards, which each change of the window's width causes
// (and which asks the back end nothing). Goal: 3 ms or less a rebuild.

#include <benchmark/benchmark.h>

#include "core/network/api_client_provider.h"
#include "engine/testing/tester.h"
#include "engine/ui/window_metrics.h"
#include "features/admin/presentation/pages/admin_market_page.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

// Ids run from 1 to 20, while the total of 45 tells the page that more items exist than it was
// sent. Inside this function the parameter hides the engine's own make().
json page(const std::function<json(int)>& make) {
  json items = json::array();
  for (int id = 1; id <= 20; ++id) items.push_back(make(id));
  return {{"items", items}, {"total", 45}};
}

// Mounts the market page on the given tab and times its rebuilds. The caller's readyText has to be
// a text that the chosen tab shows once its answer has arrived, since the timing starts after it
// is found.
void rebuildTab(benchmark::State& st, int tab, const std::string& readyText) {
  testsupport::FakeBackend server;
  // Both lists are answered whichever tab is opened, so the same set-up serves both benchmarks.
  // Odd ids are pending and even ones active, which puts two kinds of card on the tab.
  server.onJson("GET", "/api/v1/admin/products", page([](int id) {
                  return json{{"id", id},
                              {"name", "Listing " + std::to_string(id)},
                              {"status", id % 2 ? "pending" : "active"},
                              {"price_per_unit", 2500.0},
                              {"unit", "tray"},
                              {"quantity_available", 40},
                              {"farmer_id", 700 + id}};
                }));
  server.onJson("GET", "/api/v1/admin/orders", page([](int id) {
                  return json{{"id", id},
                              {"order_number", "ORD-" + std::to_string(id)},
                              {"status", id % 2 ? "pending" : "shipped"},
                              {"payment_status", "paid"},
                              {"total_amount", 1500.5},
                              {"created_at", "2025-01-05T10:00:00Z"},
                              {"buyer_id", 3},
                              {"seller_id", 4}};
                }));
  platform::Router router({.routes = {platform::route("/admin/market",
                                                      [tab](BuildContext&, const platform::RouteState&) {
                                                        // Rebuilt with the window's width, and the page with it.
                                                        return Builder([tab](BuildContext& c) {
                                                          (void)WindowMetrics::sizeOf(c);
                                                          // Both lambdas hold the tab by value, because the
                                                          // inner one runs again at each new width, long after
                                                          // the route's builder has returned.
                                                          return make<hub::admin::AdminMarketPage>(
                                                              hub::admin::AdminMarketStart{.tab = tab});
                                                        });
                                                      })},
                           .initialLocation = "/admin/market"});
  Tester tester({1280, 720});
  tester.mount(make<platform::ProviderScope>(
      Node(platform::RouterView(router)),
      std::vector{hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl())),
                  hub::admin::consoleViewerProvider.overrideWithValue(hub::admin::ConsoleViewer{"admin", 1})}));
  tester.pumpUntil([&] { return tester.exists(byText(readyText)); }, std::chrono::seconds(10));
  // One more pump after the text is found, before the counts below are taken, so that work still
  // due then is less likely to fall into the loop.
  tester.pump();
  // Adds up the requests for both lists, so that a rebuild asking for the hidden tab's items is
  // noticed too.
  const auto asked = [&] {
    return server.requestsTo("GET", "/api/v1/admin/products").size() +
           server.requestsTo("GET", "/api/v1/admin/orders").size();
  };
  // The loop is held against this count and not a fixed number, so the check does not depend on
  // how many requests opening the page takes.
  const auto before = asked();
  // Taken after the first load, so the difference at the end belongs to the loop alone. Divided by
  // the iterations it gives a mean: 6,000 builds over 100 iterations are reported as 60.
  const auto builds = tester.tree().buildCount();
  bool wide = false;
  for (auto _ : st) {
    // Starts from 1280, so the passes go 1281, 1280, 1281 and so on; a repeated size would give
    // the page no reason to rebuild.
    tester.setWindowSize({wide ? 1280.0 : 1281.0, 720});
    wide = !wide;
  }
  if (asked() != before) st.SkipWithError("a rebuild asked again");
  st.counters["cards"] = 20;
  // Elements built again by one rebuild (the tab and its cards among them).
  st.counters["builds"] = double(tester.tree().buildCount() - builds) / double(st.iterations());
}

// The text waited for is the name of the item with id 20, the last in the answer.
void BM_RebuildProductsTab(benchmark::State& st) { rebuildTab(st, 0, "Listing 20"); }
BENCHMARK(BM_RebuildProductsTab)->Unit(benchmark::kMillisecond);

// The answer holds only "ORD-20"; the words before it are the page's own, so a change to the
// card's title must be made here as well.
void BM_RebuildOrdersTab(benchmark::State& st) { rebuildTab(st, 1, "Order #ORD-20"); }
BENCHMARK(BM_RebuildOrdersTab)->Unit(benchmark::kMillisecond);

}  // namespace
