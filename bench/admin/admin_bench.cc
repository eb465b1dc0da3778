// The console's figures: decoding a full "/admin/analytics" answer (sixty
// counters), and a rebuild of the monitor's tiles, which each change of the
// window's width causes (and which asks the back end nothing).

#include <benchmark/benchmark.h>

#include "core/network/api_client_provider.h"
#include "engine/testing/tester.h"
#include "features/admin/data/analytics_model.h"
#include "features/admin/presentation/pages/admin_monitor_page.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

// Takes the counter names from the model's own list, so a field added to countFields() is in the
// answer without a change here. The values all differ, as n grows before it is added: the first
// field gets 1001, the second 1002.
json fullAnswer() {
  json body = json::object();
  int n = 0;
  for (const auto& field : hub::admin::AnalyticsModel::countFields()) body[std::string(field.key)] = 1000 + ++n;
  body["total_revenue"] = 1234567.891;
  return body;
}

void BM_DecodeFullAnalytics(benchmark::State& st) {
  // Written to text once, outside the loop: the time covers parsing and decoding, not dump().
  const std::string text = fullAnswer().dump();
  for (auto _ : st) {
    auto model = hub::admin::AnalyticsModel::fromJson(json::parse(text));
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_DecodeFullAnalytics)->Unit(benchmark::kMicrosecond);

void BM_RebuildMonitorTiles(benchmark::State& st) {
  testsupport::FakeBackend server;
  server.onJson("GET", "/api/v1/admin/analytics", fullAnswer());
  platform::Router router({.routes = {platform::route("/admin/monitor",
                                                      [](BuildContext&, const platform::RouteState&) {
                                                        return make<hub::admin::AdminMonitorPage>();
                                                      })},
                           .initialLocation = "/admin/monitor"});
  Tester tester({1280, 720});
  tester.mount(make<platform::ProviderScope>(
      Node(platform::RouterView(router)),
      std::vector{hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl())),
                  hub::admin::consoleViewerProvider.overrideWithValue(hub::admin::ConsoleViewer{"admin", 1})}));
  // The tiles need the back end's answer, so the first load has to finish before the loop or it
  // would be timed as part of a rebuild.
  tester.pumpUntil([&] { return tester.exists(byText("Sell-assist rules")); }, std::chrono::seconds(10));
  tester.pump();
  bool wide = false;
  for (auto _ : st) {
    // The window opens at 1280, so the first pass sets 1281 and the next 1280 again. Each pass is
    // thus a real change of width, never the same size twice.
    tester.setWindowSize({wide ? 1280.0 : 1281.0, 720});
    wide = !wide;
  }
  // The one request is the load before the loop; any other count marks the run as failed.
  if (server.requestsTo("GET", "/api/v1/admin/analytics").size() != 1) st.SkipWithError("a rebuild asked again");
  st.counters["tiles"] = 59;
}
BENCHMARK(BM_RebuildMonitorTiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
