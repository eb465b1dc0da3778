/*
 * Answers the console's market requests from public lists that a test fills and can inspect
 * afterwards. The constructor registers the routes with the app; a request then passes through
 * `serve`, which asks the test's `reply`, then `hold`, and last runs the route's own handler on
 * the lists. `mutex` covers those steps, because tests and handlers share the same fields. Records
 * are plain JSON found by their "id", so a status written by one request shows in the next list or
 * detail answer.
 */
#pragma once
// The console's farms, listings and orders on the admin fixture's fake back
// end, kept in memory: the paged lists ("page", "page_size", an exact
// "status" and, for farms, a "search" in the name), approval, rejection and
// status changes, deletion, the status override and the settlement, and
// each order's action log, which those two append to. The fixture's refusal
// list answers 403 to roles outside the console before any of these.
//
// `reply` lets a test answer a request itself (a failure, a record of its
// own); `hold` keeps an answer back until its predicate says true.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/admin/admin_fixture.h"

namespace hub::admin::testing {

// An empty `name` becomes one made from the id: consoleFarm(3, "pending") is "Farm 3" with farmer
// 503. The offset keeps the farmer's id different from the farm's own.
inline json consoleFarm(std::int64_t id, const std::string& status, const std::string& name = "") {
  return {{"id", id},
          {"name", name.empty() ? "Farm " + std::to_string(id) : name},
          {"status", status},
          {"location", "Lilongwe"},
          {"farmer_id", 500 + id},
          {"created_at", "2025-01-05T10:00:00Z"}};
}

inline json consoleProduct(std::int64_t id, const std::string& status, const std::string& name = "") {
  return {{"id", id},
          {"name", name.empty() ? "Product " + std::to_string(id) : name},
          {"status", status},
          {"price_per_unit", 2500},
          {"unit", "tray"},
          {"quantity_available", 40},
          {"farmer_id", 700 + id}};
}

// Only the id, the order number and the status vary: order 7 is "ORD-7", and all orders share one
// buyer, one seller and a payment that starts as "pending", which the settlement route overwrites.
inline json consoleOrder(std::int64_t id, const std::string& status) {
  return {{"id", id},
          {"order_number", "ORD-" + std::to_string(id)},
          {"status", status},
          {"payment_status", "pending"},
          {"total_amount", 1500},
          {"created_at", "2025-01-05T10:00:00Z"},
          {"buyer_id", 3},
          {"seller_id", 4}};
}

class MarketBackend {
 public:
  // The handlers keep `this` and read the lists when a request arrives, so a test may fill them
  // after construction. The object must stay at its address for as long as the app can call those
  // handlers.
  explicit MarketBackend(AdminApp& app) : app_(app) {
    serveFarms();
    serveProducts();
    serveOrders();
  }

  std::vector<json> farms, products, orders;
  // The "total" a list says instead of its count.
  std::optional<std::int64_t> farmsTotal, productsTotal, ordersTotal;
  // Each order's action log by id (absent: []).
  std::map<std::int64_t, json> orderActions;

  // A reply of the test's own for `method` and the path (without "/api/v1"),
  // asked first; none: the back end's own.
  std::function<std::optional<Reply>(const std::string& method, const RecordedRequest&)> reply;
  // The back end's answer waits until the predicate given says true.
  std::function<std::function<bool()>(const std::string& method, const RecordedRequest&)> hold;

  // Handlers hold this lock while they read or change the fields, so a test that touches them
  // while requests may be running must take it too. Don't keep it while waiting for an answer: the
  // handler could not get in to produce one.
  std::mutex mutex;

  // Calls `make` with the ids 1 to `count` in order, enough to fill several pages: a count of 45
  // gives three pages at the default size of 20. A count of zero gives an empty list.
  static std::vector<json> numbered(int count, const std::function<json(std::int64_t)>& make) {
    std::vector<json> out;
    for (int i = 1; i <= count; ++i) out.push_back(make(i));
    return out;
  }

 private:
  using Handler = std::function<Reply(const RecordedRequest&)>;

  // Wraps a route's handler with the test's two hooks. The method is captured as well, so that one
  // hook can tell apart routes that share a path, such as GET and DELETE.
  void serve(const std::string& method, const std::string& pattern, Handler handler) {
    app_.serve(method, pattern, [this, method, handler](const RecordedRequest& r) {
      std::function<bool()> held;
      {
        // Both hooks run under the lock and may read the lists directly, but must not lock `mutex`
        // themselves: it is not recursive.
        std::lock_guard lock(mutex);
        // An answer from `reply` returns at once, so the route's handler doesn't run, the lists
        // stay unchanged and `hold` isn't asked.
        if (reply)
          if (auto own = reply(method, r)) return *own;
        if (hold) held = hold(method, r);
      }
      // The lock is taken a second time just for the handler and is free again before the answer
      // is held back.
      Reply answer = [&] {
        std::lock_guard lock(mutex);
        return handler(r);
      }();
      // The handler has already run here. A held approval has therefore set the farm to "active"
      // before the console hears of it, and a held list shows the records as they were when the
      // request was handled.
      if (held) answer.until(held);
      return answer;
    });
  }

  // The path part must begin with a number, as std::stoll throws otherwise.
  static std::int64_t idOf(const RecordedRequest& r, const char* name = "id") { return std::stoll(r.param(name)); }

  // Gives the first record with this id, or null. Records whose "id" is absent or not an integer
  // are passed over, so a test may keep malformed ones in a list. The pointer goes into the
  // vector: use it under the lock and before the vector grows or shrinks.
  static json* find(std::vector<json>& all, std::int64_t id) {
    for (auto& record : all)
      if (record.contains("id") && record["id"].is_number_integer() && record["id"].get<std::int64_t>() == id)
        return &record;
    return nullptr;
  }

  static Reply notFound() { return Reply::json({{"detail", "Not found"}}, 404); }

  // Filters first, then cuts out the page, so the count covers the matches on all pages. `total`
  // replaces that count alone and leaves the items as they are.
  static Reply page(const std::vector<json>& all, const RecordedRequest& r, std::optional<std::int64_t> total,
                    bool withSearch = false) {
    const auto status = r.queryParam("status");
    const auto search = withSearch ? r.queryParam("search") : std::nullopt;
    std::vector<json> matching;
    for (const auto& record : all) {
      // A record without a status counts as having an empty one, so it drops out as soon as a
      // non-empty status is asked for.
      if (status && record.value("status", "") != *status) continue;
      // The search is a case-sensitive substring match: "Farm 1" finds "Farm 1" and "Farm 12",
      // while "farm 1" finds neither.
      if (search && record.value("name", "").find(*search) == std::string::npos) continue;
      matching.push_back(record);
    }
    const int number = std::stoi(r.queryParam("page").value_or("1"));
    const int size = std::stoi(r.queryParam("page_size").value_or("20"));
    json items = json::array();
    // Pages count from 1. With 45 matches and a size of 20, page 3 starts at index 40 and stops at
    // 44 where the matches end; page 4 starts at 60 and gives an empty list.
    for (std::size_t i = std::size_t((number - 1) * size); i < matching.size() && i < std::size_t(number * size); ++i)
      items.push_back(matching[i]);
    return Reply::json({{"items", items}, {"total", total.value_or(std::int64_t(matching.size()))}});
  }

  // Appends to the order's log, so the oldest entry comes first. The time is fixed and the admin
  // is the request's caller. It takes no lock of its own and relies on being called from a
  // handler.
  void logAction(std::int64_t orderId, const std::string& description, const RecordedRequest& r) {
    json& log = orderActions[orderId];
    // A first entry finds the null that operator[] has just created; it has to become an array
    // before the append.
    if (!log.is_array()) log = json::array();
    log.push_back(
        {{"description", description}, {"created_at", "2025-01-05T15:07:00Z"}, {"admin_id", app_.callerId(r)}});
  }

  void serveFarms() {
    serve("GET", "/admin/farms", [this](const RecordedRequest& r) { return page(farms, r, farmsTotal, true); });
    // Shared by the three routes that change a farm. It writes the status as given, with no check
    // of the earlier one, and answers with the whole changed record, or 404 for an unknown id.
    const auto setStatus = [this](const RecordedRequest& r, const std::string& status) {
      json* farm = find(farms, idOf(r));
      if (!farm) return notFound();
      (*farm)["status"] = status;
      return Reply::json(*farm);
    };
    serve("POST", "/admin/farms/:id/approve", [setStatus](const RecordedRequest& r) { return setStatus(r, "active"); });
    serve("POST", "/admin/farms/:id/reject",
          [setStatus](const RecordedRequest& r) { return setStatus(r, "rejected"); });
    // Only "status" is taken from the body and other fields are ignored; a body without it leaves
    // the farm with an empty status.
    serve("PUT", "/admin/farms/:id",
          [setStatus](const RecordedRequest& r) { return setStatus(r, r.json().value("status", "")); });
  }

  void serveProducts() {
    serve("GET", "/admin/products", [this](const RecordedRequest& r) { return page(products, r, productsTotal); });
    const auto setStatus = [this](const RecordedRequest& r, const std::string& status) {
      json* product = find(products, idOf(r));
      if (!product) return notFound();
      (*product)["status"] = status;
      return Reply::json(*product);
    };
    serve("POST", "/admin/products/:id/approve",
          [setStatus](const RecordedRequest& r) { return setStatus(r, "active"); });
    serve("POST", "/admin/products/:id/reject",
          [setStatus](const RecordedRequest& r) { return setStatus(r, "rejected"); });
    serve("DELETE", "/admin/products/:id", [this](const RecordedRequest& r) {
      const std::int64_t id = idOf(r);
      // The size before and after tells whether anything was removed, which decides between 204
      // and 404.
      const auto before = products.size();
      std::erase_if(products, [&](const json& p) { return p.value("id", std::int64_t(-1)) == id; });
      return products.size() == before ? notFound() : Reply::withStatus(204);
    });
  }

  void serveOrders() {
    serve("GET", "/admin/orders", [this](const RecordedRequest& r) { return page(orders, r, ordersTotal); });
    serve("GET", "/admin/orders/:id", [this](const RecordedRequest& r) {
      json* order = find(orders, idOf(r));
      return order ? Reply::json(*order) : notFound();
    });
    serve("GET", "/admin/orders/:id/actions", [this](const RecordedRequest& r) {
      // Looks the log up with find rather than operator[], so reading adds no entry. An order
      // without a log, even an unknown one, answers with an empty array and not 404.
      const auto it = orderActions.find(idOf(r));
      return Reply::json(it == orderActions.end() ? json::array() : it->second);
    });
    serve("POST", "/admin/orders/:id/override", [this](const RecordedRequest& r) {
      json* order = find(orders, idOf(r));
      if (!order) return notFound();
      const std::string status = r.json().value("new_status", "");
      (*order)["status"] = status;
      // Logged only once the order has been found, so a 404 leaves no entry behind.
      logAction(idOf(r), "Status overridden to " + status, r);
      return Reply::json(*order);
    });
    serve("POST", "/admin/orders/:id/settlement", [this](const RecordedRequest& r) {
      json* order = find(orders, idOf(r));
      if (!order) return notFound();
      const json body = r.json();
      (*order)["payment_status"] = body.value("payment_status", "");
      // The method is written only when sent, so a settlement without one keeps the method stored
      // earlier.
      if (body.contains("payment_method")) (*order)["payment_method"] = body["payment_method"];
      logAction(idOf(r), "Payment set to " + body.value("payment_status", ""), r);
      return Reply::json(*order);
    });
  }

  AdminApp& app_;
};

}  // namespace hub::admin::testing
