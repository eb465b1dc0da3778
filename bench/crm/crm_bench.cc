// A rebuild of the leads list while it holds 2,000 leads (what the offline
// list shows at once): each iteration enters or leaves bulk mode, which
// rebuilds every row that is built. The list builds rows as they scroll into
// view; "rows_built" is how many carry a check box in bulk mode.

#include <benchmark/benchmark.h>

#include "core/network/api_client_provider.h"
#include "engine/testing/tester.h"
#include "features/crm_leads/presentation/pages/leads_list_page.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

// Measures switching the leads list in and out of bulk mode with all its leads loaded. A fake back
// end answers the list and the page's side requests, and the page is opened through the router.
// Before timing, one trip into bulk mode proves that the check boxes appear and counts them; the
// loop then taps the same button to and fro.
void BM_RebuildLeadsListOf2000(benchmark::State& st) {
  testsupport::FakeBackend server;
  json items = json::array();
  // Every third lead is quoted and every tenth is pending, so the rows differ in stage and sync
  // status: lead 30 has both, lead 1 neither.
  for (int i = 1; i <= 2000; ++i)
    items.push_back({{"id", i},
                     {"name", "Lead " + std::to_string(i)},
                     {"contact_phone", "0999 " + std::to_string(100000 + i)},
                     {"stage", i % 3 ? "new" : "quoted"},
                     {"next_follow_up_at", "2027-03-05T08:00:00Z"},
                     {"sync_status", i % 10 ? "synced" : "pending"}});
  server.onJson("GET", "/api/v1/crm/leads", {{"items", items}, {"total", 2000}});
  // Stages, tags and team members are answered with empty lists, which keeps the 2,000 leads the
  // only bulk of data on the page.
  server.onJson("GET", "/api/v1/crm/pipeline-stages", json::array());
  server.onJson("GET", "/api/v1/crm/tags", json::array());
  server.onJson("GET", "/api/v1/farmer-team/members", {{"items", json::array()}});
  platform::Router router({.routes = {platform::route("/crm/leads",
                                                      [](BuildContext&, const platform::RouteState&) {
                                                        return make<hub::crm_leads::LeadsListPage>(false, false,
                                                                                                   std::nullopt);
                                                      })},
                           .initialLocation = "/crm/leads"});
  Tester tester;
  tester.mount(make<platform::ProviderScope>(
      Node(platform::RouterView(router)),
      std::vector{hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))}));
  // The leads come in asynchronously; the first tap must wait until a row is there, or there would
  // be nothing to select.
  tester.pumpUntil([&] { return tester.exists(byText("Lead 1")); }, std::chrono::seconds(10));
  tester.pump();
  tester.tap(byTooltip("Bulk select"));
  // Offstage boxes are included, so rows that are built but not visible count too. This is taken
  // before the loop, while bulk mode is on.
  const int built = tester.count(byKind(PrimitiveKind::Checkbox).includingOffstage());
  if (built == 0 || !tester.exists(bySemanticsLabel("Select Lead 1")))
    st.SkipWithError("bulk mode shows no check boxes");
  // Returns to normal mode so that the page agrees with bulk = false below.
  tester.tap(byTooltip("Exit bulk mode"));
  bool bulk = false;
  for (auto _ : st) {
    // The button's tooltip changes with the mode, so bulk has to follow the page exactly: the
    // first pass taps "Bulk select", the second "Exit bulk mode". If the two got out of step, the
    // tap would look for a tooltip that is not shown.
    tester.tap(byTooltip(bulk ? "Exit bulk mode" : "Bulk select"));
    bulk = !bulk;
  }
  st.counters["leads"] = 2000;
  st.counters["rows_built"] = built;
}
BENCHMARK(BM_RebuildLeadsListOf2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
