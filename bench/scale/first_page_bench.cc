// The first page of the farm list, a farm's daily logs, the leads list and
// the catalogue, from the navigation to its first row on screen, with a large
// local database (2,000 farms, 50,000 daily logs, 10,000 leads, 5,000
// listings, 1,000 rows waiting in the outbox). The farm list and the leads
// are read offline, from what the local store holds; the daily logs and the
// catalogue read the server only, so they are read online from the fake back
// end, which answers each page the app asks for (its own page size) out of a
// server as large (50,000 daily logs of farm 1, 5,000 listings). Each list is
// opened 20 times (another page between); prints the median, the p95 and
// the slowest.
// Goal: ≤ 100 ms p95 with the large database. Asserts nothing.
//   build/bench/first_page_bench
// For a profile: QH_BENCH_LIST=leads (a name below) opens that list only,
// QH_BENCH_OPENS=3 that many times, QH_BENCH_WAIT_MS=60000 waits that long
// for a row (under valgrind).
// QH_BENCH_LEAD_PAYLOADS=1: each kept lead holds the server's record too.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/testing/finder.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "platform/connectivity/connectivity_checker.h"
#include "tests/support/app_harness/app_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

int waitMs() {
  const char* n = getenv("QH_BENCH_WAIT_MS");
  return n && atoi(n) > 0 ? atoi(n) : 5'000;
}

int opens() {
  const char* n = getenv("QH_BENCH_OPENS");
  return n && atoi(n) > 0 ? atoi(n) : 20;
}

struct List {
  const char* name;
  std::string location;
  std::string firstRow;  // a text the first page shows once its rows came
  bool online = false;   // read from the fake back end, not the local store
};

// The large database's rows, written by SQLite itself into the store's own
// tables (the same shapes as build/bench/write_large_database).
// QH_SCALE_DIVISOR=N divides each count by N (to compare with a small store).
void fillLargeDatabase(testsupport::AppHarness& app, std::int64_t owner) {
  const std::string o = std::to_string(owner);
  const char* divisor = getenv("QH_SCALE_DIVISOR");
  const int by = divisor && atoi(divisor) > 1 ? atoi(divisor) : 1;
  auto count = [by](int n) { return std::to_string(std::max(1, n / by)); };
  const std::string upTo = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
  app.sql(upTo + count(2000) + ") INSERT INTO farms (id, server_id, name, description, location, farm_type, status, " +
          "sync_status, local_version, server_version, created_at, updated_at, owner_user_id) SELECT 'farm-' || i, " +
          "i, 'Farm ' || i, 'Layers', 'Zomba road', 'poultry', 'active', 'synced', 1, 1, 1767225600000 - i * " +
          "60000, 1767225600000 - i * 60000, " + o + " FROM n");
  app.sql(upTo + count(50000) + ") INSERT INTO daily_farm_logs (server_id, farm_server_id, log_date, eggs_collected, " +
          "eggs_broken, feed_quantity, mortality_count, notes, payload_json, cached_at, owner_user_id) SELECT i, " +
          "(i - 1) % 2000 + 1, 1767225600000 - ((i - 1) / 2000) * 86400000, 200 + i % 60, i % 4, 40, 0, " +
          "'House note ' || i, json_object('id', i, 'farm_id', (i - 1) % 2000 + 1, 'log_date', " +
          "date(1767225600 - ((i - 1) / 2000) * 86400, 'unixepoch'), 'eggs_collected', 200 + i % 60), " +
          "1767225600000, " + o + " FROM n");
  // QH_BENCH_LEAD_PAYLOADS=1 keeps with each lead the server's record, as
  // the pull stores it.
  const std::string leadPayload =
      getenv("QH_BENCH_LEAD_PAYLOADS")
          ? "json_object('id', i, 'name', 'Buyer ' || i, 'contact_phone', '+265 99 ' || (1000000 + i), "
            "'contact_email', 'buyer' || i || '@example.com', 'stage', 'new', 'priority', 'medium', 'notes', "
            "'Wants trays weekly', 'source', 'market', 'company_name', 'Buyer ' || i || ' Stores', 'address', "
            "'Zomba road', 'products_interest', 'eggs, layers', 'estimated_value_mwk', 120000 + i, 'currency', "
            "'MWK', 'assigned_to_user_id', NULL, 'next_follow_up_at', NULL, 'order_id', NULL, 'tags', "
            "json_array(json_object('id', 1, 'name', 'layers')), 'created_at', '2026-01-01T08:00:00Z', "
            "'updated_at', '2026-01-01T08:00:00Z')"
          : "NULL";
  app.sql(upTo + count(10000) +
          ") INSERT INTO crm_leads (id, server_id, name, contact_phone, stage, priority, sync_status, " +
          "local_version, server_version, created_at, updated_at, owner_user_id, payload_json) SELECT 'lead-' || i, " +
          "i, 'Buyer ' || i, '+265 99 ' || (1000000 + i), 'new', 'medium', 'synced', 1, 1, 1767225600000 - i * " +
          "60000, 1767225600000 - i * 60000, " + o + ", " + leadPayload + " FROM n");
  app.sql(upTo + count(5000) + ") INSERT INTO products (id, server_id, name, description, price_per_unit, " +
          "quantity_available, unit, min_order_quantity, farm_id, status, sync_status, local_version, " +
          "server_version, created_at, updated_at, owner_user_id) SELECT 'product-' || i, i, 'Tray of eggs ' || i, " +
          "'Fresh', 4500, 20, 'tray', 1, (i - 1) % 2000 + 1, 'active', 'synced', 1, 1, 1767225600000 - i * 60000, " +
          "1767225600000 - i * 60000, " + o + " FROM n");
  app.sql(upTo + count(1000) + ") INSERT INTO daily_farm_log_outbox (id, farm_server_id, log_date, payload_json, " +
          "sync_status, local_version, created_at, updated_at, owner_user_id) SELECT 'outbox-' || i, " +
          "(i - 1) % 2000 + 1, 1767225600000 + i * 86400000, '{\"eggs_collected\":240}', 'pending', 1, " +
          "1767225600000, 1767225600000, " + o + " FROM n");
}

// The page the app asked for ("page", "page_size") out of `rows`, with the
// total, as the back end answers its paged lists.
testsupport::Reply pageOf(const std::vector<nlohmann::json>& rows, const testsupport::RecordedRequest& request) {
  const auto number = [&](const char* name, int fallback) {
    const auto text = request.queryParam(name);
    return text && atoi(text->c_str()) > 0 ? atoi(text->c_str()) : fallback;
  };
  const std::size_t size = std::size_t(number("page_size", 20));
  const std::size_t first = std::min(rows.size(), (std::size_t(number("page", 1)) - 1) * size);
  nlohmann::json items = nlohmann::json::array();
  for (std::size_t i = first; i < std::min(rows.size(), first + size); ++i) items.push_back(rows[i]);
  return testsupport::Reply::json({{"items", std::move(items)}, {"total", rows.size()}});
}

// The server's side of the large database: farm 1's daily logs (newest
// first) and the catalogue's listings, divided as the local rows are.
void serveLargeLists(testsupport::AppHarness& app) {
  const char* divisor = getenv("QH_SCALE_DIVISOR");
  const int by = divisor && atoi(divisor) > 1 ? atoi(divisor) : 1;
  auto logs = std::make_shared<std::vector<nlohmann::json>>();
  for (int i = 1; i <= std::max(1, 50000 / by); ++i) {
    const int day = 15 - i % 15, month = 12 - (i / 15) % 12;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2026 - i / 180, month, day);
    logs->push_back({{"id", 1'000'000 - i},
                     {"farm_id", 1},
                     {"log_date", date},
                     {"eggs_collected", 200 + i % 60},
                     {"eggs_broken", i % 4},
                     {"feed_quantity", 40},
                     {"mortality_count", 0},
                     {"notes", "House note " + std::to_string(i)},
                     {"group_id", nullptr}});
  }
  auto listings = std::make_shared<std::vector<nlohmann::json>>();
  for (int i = 1; i <= std::max(1, 5000 / by); ++i)
    listings->push_back({{"id", i},
                         {"name", "Tray of eggs " + std::to_string(i)},
                         {"description", "Fresh"},
                         {"price_per_unit", 4500},
                         {"unit", "tray"},
                         {"quantity_available", 20},
                         {"min_order_quantity", 1},
                         {"status", "active"},
                         {"farm_id", (i - 1) % 2000 + 1},
                         {"farmer_id", 8 + i % 40},
                         {"farmer", {{"full_name", "Seller " + std::to_string(i % 40)}, {"is_verified", i % 2 == 0}}}});
  app.server.on("GET", "/api/v1/farmers/farms/1/daily-logs",
                [logs](const testsupport::RecordedRequest& request) { return pageOf(*logs, request); });
  app.server.on("GET", "/api/v1/marketplace/products",
                [listings](const testsupport::RecordedRequest& request) { return pageOf(*listings, request); });
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Opens `list` opens() times; the milliseconds from each navigation to its
// first row (empty when the row never showed).
std::vector<double> openRepeatedly(testsupport::AppHarness& app, const List& list) {
  std::vector<double> ms;
  for (int i = 0, n = opens(); i < n; ++i) {
    app.go("/profile");
    app.settle();
    const auto start = Clock::now();
    app.go(list.location);
    try {
      app.tester.pumpUntil([&] { return app.tester.existsSoon(engine::byTextContaining(list.firstRow)); },
                           engine::Millis(waitMs()));
    } catch (const std::exception&) {
      if (getenv("QH_BENCH_DUMP")) std::fprintf(stderr, "%s\n", app.tester.dump().c_str());
      return {};
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return ms;
}

void run() {
  testsupport::AppHarness app("farmer", {.localDatabase = true, .syncOnlyWhenAsked = true});
  fillLargeDatabase(app, 1);
  serveLargeLists(app);
  const std::vector<List> lists = {{"farm list", "/farms", "Farm 1"},
                                   {"daily logs", "/farms/1/daily-logs", "kg feed", true},
                                   {"leads", "/crm/leads", "Buyer "},
                                   {"catalogue", "/marketplace", "Tray of eggs", true}};
  const char* only = getenv("QH_BENCH_LIST");
  for (const List& list : lists) {
    if (only && list.name != std::string(only)) continue;
    app.network().current =
        list.online ? platform::connectivity::LinkKind::wifi : platform::connectivity::LinkKind::none;
    const auto ms = openRepeatedly(app, list);
    if (ms.empty()) {
      std::printf("%-11s no row showed within 5 s\n", list.name);
      continue;
    }
    const double p95 = percentile(ms, 0.95);
    std::printf("%-11s median %6.1f ms, p95 %6.1f ms, slowest %6.1f ms (goal <= 100: %s; %s)\n", list.name,
                percentile(ms, 0.5), p95, percentile(ms, 1), p95 <= 100 ? "met" : "missed",
                list.online ? "online, fake back end" : "offline, local store");
  }
}

}  // namespace

int main() {
  hub::onboarding::OnboardingRegistry::setComplete(true);
  run();
  return 0;
}
