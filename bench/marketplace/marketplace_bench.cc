// The catalogue with 2,000 listings: reading the server's answer (items
// without id left out, one per id), joining 50 listings kept on the device
// and the featured sort; a rebuild of the catalogue page showing all of
// them; and a rebuild of the orders list holding 2,000 orders, which it does
// not page (headless, against the fake back end on loopback). Not a test:
// run by hand on a Release build.

#include <benchmark/benchmark.h>

#include "core/network/api_client_provider.h"
#include "engine/testing/tester.h"
#include "features/marketplace/data/product_catalogue.h"
#include "features/marketplace/presentation/pages/product_list_page.h"
#include "features/marketplace_orders/presentation/pages/orders_page.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

json catalogue(int count) {
  json items = json::array();
  for (int i = 1; i <= count; ++i)
    items.push_back({{"id", i % 10 == 0 ? i - 1 : i},  // one in ten repeats an id
                     {"name", "Listing " + std::to_string(count - i)},
                     {"price_per_unit", 500.0 + (i * 37) % 9000},
                     {"unit", "tray"},
                     {"quantity_available", i % 7},
                     {"status", i % 5 == 0 ? "pending" : "active"},
                     {"is_featured", i % 13 == 0},
                     {"created_at", "2026-" + std::to_string(10 + i % 3) + "-" + std::to_string(10 + i % 19)},
                     {"farmer_id", 8 + i % 40},
                     {"farmer", {{"full_name", "Seller " + std::to_string(i % 40)}, {"is_verified", i % 2 == 0}}}});
  return {{"items", items}, {"total", count}};
}

void BM_MergeDeduplicateAndSort2000(benchmark::State& st) {
  const json answer = catalogue(2000);
  std::vector<hub::marketplace::CatalogueEntry> local;
  for (int i = 0; i < 50; ++i)
    local.push_back(hub::marketplace::CatalogueEntry::fromJson({{"id", i < 25 ? json(i * 3 + 1) : json(nullptr)},
                                                                {"local_id", "l" + std::to_string(i)},
                                                                {"name", "Local " + std::to_string(i)},
                                                                {"price_per_unit", 900.0},
                                                                {"sync_status", "pending"}}));
  for (auto _ : st) {
    auto merged = hub::marketplace::mergeCatalogue(local, hub::marketplace::serverCatalogueItems(answer));
    hub::marketplace::sortCatalogue(merged, hub::marketplace::MarketplaceSort::featured);
    benchmark::DoNotOptimize(merged.data());
    st.counters["records"] = double(merged.size());
  }
}
BENCHMARK(BM_MergeDeduplicateAndSort2000)->Unit(benchmark::kMillisecond);

// The page with 2,000 listings; each iteration types into the search field,
// which rebuilds the page (toolbar, grid and the tiles it has built).
void BM_RebuildCatalogueOf2000(benchmark::State& st) {
  testsupport::FakeBackend server;
  server.onJson("GET", "/api/v1/marketplace/products", catalogue(2000));
  server.onJson("GET", "/api/v1/marketplace/categories", json::array({{{"id", 3}, {"name", "Eggs"}}}));
  server.onJson("GET", "/api/v1/engagement/cart", {{"items", json::array()}});
  Tester tester;
  tester.mount(make<platform::ProviderScope>(
      make<hub::marketplace::ProductListPage>(false, false),
      std::vector{hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))}));
  tester.pumpUntil([&] { return tester.exists(byText("2000 listings")); }, std::chrono::seconds(10));
  tester.pump();
  const auto field = byFieldLabel("Search products, farmers…");
  bool typed = false;
  for (auto _ : st) {
    tester.enterText(field, typed ? "" : "e");
    typed = !typed;
  }
}
BENCHMARK(BM_RebuildCatalogueOf2000)->Unit(benchmark::kMillisecond);

// Rebuilds the orders page below it on every bump, as a parent's setState
// does: the page and every one of its cards build again.
class OrdersHost final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class OrdersHostState final : public State<OrdersHost> {
 public:
  static inline OrdersHostState* current = nullptr;
  int generation = 0;
  void initState() override { current = this; }
  void dispose() override { current = nullptr; }
  Node build(BuildContext&) override { return make<hub::marketplace_orders::OrdersPage>(std::nullopt); }
};
std::unique_ptr<StateBase> OrdersHost::createState() const { return std::make_unique<OrdersHostState>(); }

void BM_RebuildOrdersListOf2000(benchmark::State& st) {
  testsupport::FakeBackend server;
  json items = json::array();
  const char* statuses[] = {"pending", "confirmed", "processing", "shipped", "delivered", "cancelled"};
  for (int i = 1; i <= 2000; ++i)
    items.push_back({{"id", i},
                     {"order_number", "ORD-" + std::to_string(10000 + i)},
                     {"status", statuses[i % 6]},
                     {"payment_status", i % 3 ? "pending" : "paid"},
                     {"total_amount", 1500 + (i * 37) % 90000},
                     {"created_at", "2026-12-" + std::to_string(10 + i % 19) + "T09:30:00Z"}});
  server.onJson("GET", "/api/v1/orders/", {{"items", items}});
  Tester tester;
  tester.mount(make<platform::ProviderScope>(
      make<OrdersHost>(),
      std::vector{hub::apiClientProvider.overrideWithValue(std::make_shared<hub::ApiClient>(server.baseUrl()))}));
  tester.pumpUntil([&] { return tester.exists(byText("ORD-10001")); }, std::chrono::seconds(10));
  tester.pump();
  for (auto _ : st) {
    OrdersHostState::current->setState([] { ++OrdersHostState::current->generation; });
    tester.pump();
  }
  st.counters["orders"] = 2000;
}
BENCHMARK(BM_RebuildOrdersListOf2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
