/*
 * Serves the review pages from lists that a test fills, and applies their deletions and changes to
 * the same lists, so a reload shows the result. The constructor registers the routes; similar ones
 * are set up in loops, with the two boards sharing their handlers through a pointer to the list,
 * and the oversight lists being looked up by path. Requests go through `serve`, which puts the
 * test's `reply` and `hold` ahead of the route's handler and guards the shared fields with
 * `mutex`.
 */
#pragma once
// The console's review pages on the admin fixture's fake back end, kept in
// memory: the knowledge flags (answered as an object, or as a bare array
// when `flagsAsArray`), the two market boards, the invoices with their
// public shares and the fifteen oversight lists. The fixture's refusal list
// answers 403 to roles outside the console before any of these.
//
// `reply` lets a test answer a request itself; `hold` keeps an answer back
// until its predicate says true.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/admin/admin_fixture.h"

namespace hub::admin::testing {

// The target's id is the flag's plus 10, so flag 2 points at response 12 and the two ids can't be
// mistaken for each other.
inline json knowledgeFlag(std::int64_t id, const std::string& reason = "spam") {
  return {{"id", id},
          {"target_type", "response"},
          {"target_id", 10 + id},
          {"reason", reason},
          {"details", "Looks like an ad"}};
}

// The effective date carries a time of day here, while demandEntry gives a bare date.
inline json priceEntry(std::int64_t id) {
  return {{"id", id},
          {"category_id", 3},
          {"region", "Central"},
          {"unit", "kg"},
          {"price_per_unit", 1500},
          {"currency", "MWK"},
          {"effective_date", "2026-03-05T00:00:00"}};
}

inline json demandEntry(std::int64_t id) {
  return {{"id", id},
          {"category_id", 4},
          {"region", "North"},
          {"unit", "kg"},
          {"demand_level", "high"},
          {"quantity_demanded", 200},
          {"effective_date", "2026-03-05"}};
}

// `shared` sets the flag that the revoke-share route later turns to false.
inline json invoiceSummary(std::int64_t id, bool shared) {
  return {{"id", id},
          {"invoice_number", "INV-" + std::to_string(id)},
          {"farmer_name", "Ama"},
          {"farmer_id", 7},
          {"status", "sent"},
          {"total", 12500},
          {"currency", "MWK"},
          {"has_public_share", shared}};
}

class ReviewBackend {
 public:
  explicit ReviewBackend(AdminApp& app) : app_(app) {
    serve("GET", "/admin/knowledge/flags", [this](const RecordedRequest& r) {
      // The bare array holds all the flags at once: page, page size and `flagsTotal` have no
      // effect on it.
      if (flagsAsArray) return Reply::json(json(flags));
      Reply answer = page(flags, r, flagsTotal);
      if (flagsWithoutTotal) {
        // page() always writes a total, so the finished body is parsed again and the field taken
        // out. This wins over `flagsTotal`.
        json body = json::parse(answer.body);
        body.erase("total");
        return Reply::json(body);
      }
      return answer;
    });
    serve("PUT", "/admin/knowledge/flags/:id/review", [this](const RecordedRequest& r) {
      // A reviewed flag leaves the list, whatever the decision in the body, which isn't read. An
      // unknown id is answered with ok as well.
      erase(flags, idOf(r));
      return Reply::json({{"ok", true}});
    });
    for (const char* board : {"price-board", "demand-board"}) {
      const std::string path = std::string("/admin/market-intelligence/") + board;
      // Points at a member of this object, and the three handlers below keep that pointer, so the
      // object must not move while they are registered.
      std::vector<json>* entries = std::string(board) == "price-board" ? &prices : &demand;
      serve("GET", path, [this, entries](const RecordedRequest& r) { return page(*entries, r, std::nullopt); });
      serve("POST", path, [this, entries](const RecordedRequest& r) {
        json entry = r.json();
        // Counts up before use: with `lastId` at 500 the first created entry gets 501, replacing
        // an id sent in the body. Small ids from numbered() stay clear of it.
        entry["id"] = ++lastId;
        entries->push_back(entry);
        return Reply::json(entry, 201);
      });
      serve("DELETE", path + "/:id", [this, entries](const RecordedRequest& r) {
        erase(*entries, idOf(r));
        return Reply::withStatus(204);
      });
    }
    serve("GET", "/admin/accounting/invoices",
          [this](const RecordedRequest& r) { return page(invoices, r, std::nullopt); });
    serve("POST", "/admin/accounting/invoices/:id/revoke-share", [this](const RecordedRequest& r) {
      // The invoice stays in the list and only loses its share. When none matches, nothing changes
      // and the answer is still ok.
      for (json& invoice : invoices)
        if (invoice["id"] == idOf(r)) invoice["has_public_share"] = false;
      return Reply::json({{"ok", true}});
    });
    // The handler keeps the bare pointer, which is fine for string literals. operator[] creates a
    // list the test never filled, so such a page gets no items and, unless `oversightTotal` is
    // set, a total of 0.
    for (const char* endpoint : kOversightEndpoints)
      serve("GET", endpoint,
            [this, endpoint](const RecordedRequest& r) { return page(oversight[endpoint], r, oversightTotal); });
    serve("DELETE", "/admin/oversight/engagement/posts/:id", [this](const RecordedRequest& r) {
      // The key must be spelled exactly as in kOversightEndpoints, or the deletion would work on a
      // different, empty list.
      erase(oversight["/admin/oversight/engagement/posts"], idOf(r));
      return Reply::withStatus(204);
    });
  }

  // These paths serve both as routes and as the keys of `oversight`; a test fills a list under the
  // full path, without "/api/v1".
  static constexpr const char* kOversightEndpoints[] = {"/admin/oversight/engagement/posts",
                                                        "/admin/oversight/engagement/group-buys",
                                                        "/admin/oversight/engagement/standing-orders",
                                                        "/admin/oversight/challenges",
                                                        "/admin/oversight/collaborations",
                                                        "/admin/oversight/collaborations/pending-changes",
                                                        "/admin/oversight/bookings/clients",
                                                        "/admin/oversight/bookings",
                                                        "/admin/oversight/crm/leads",
                                                        "/admin/oversight/crm/activities",
                                                        "/admin/oversight/farmer-teams",
                                                        "/admin/oversight/offers",
                                                        "/admin/oversight/sell-assist-rules",
                                                        "/admin/oversight/listing-boosts",
                                                        "/admin/oversight/chat/rooms"};

  std::vector<json> flags, prices, demand, invoices;
  std::map<std::string, std::vector<json>> oversight;
  bool flagsAsArray = false, flagsWithoutTotal = false;
  // When set, these replace the counted totals. `oversightTotal` applies to all the oversight
  // lists alike.
  std::optional<std::int64_t> flagsTotal, oversightTotal;
  std::int64_t lastId = 500;

  std::function<std::optional<Reply>(const std::string& method, const RecordedRequest&)> reply;
  // Asked only when `reply` gave no answer. An empty predicate lets the answer go at once.
  std::function<std::function<bool()>(const std::string& method, const RecordedRequest&)> hold;
  std::mutex mutex;

  static std::vector<json> numbered(int count, const std::function<json(std::int64_t)>& make) {
    std::vector<json> out;
    for (int i = 1; i <= count; ++i) out.push_back(make(i));
    return out;
  }

 private:
  // Takes the lock once for the hooks and once for the handler. The hooks must not lock `mutex`
  // themselves, and an answer from `reply` skips both the handler and `hold`.
  void serve(const std::string& method, const std::string& pattern, std::function<Reply(const RecordedRequest&)> h) {
    app_.serve(method, pattern, [this, method, h](const RecordedRequest& r) {
      std::function<bool()> held;
      {
        std::lock_guard lock(mutex);
        if (reply)
          if (auto own = reply(method, r)) return *own;
        if (hold) held = hold(method, r);
      }
      Reply answer = [&] {
        std::lock_guard lock(mutex);
        return h(r);
      }();
      // Applied after the handler has run and the lock is free: a held deletion has already
      // emptied its place in the list, and other requests can be handled meanwhile.
      if (held) answer.until(held);
      return answer;
    });
  }

  static std::int64_t idOf(const RecordedRequest& r) { return std::stoll(r.param("id")); }
  static void erase(std::vector<json>& all, std::int64_t id) {
    // Removes all records with this id and does nothing when there is none. Records without an id
    // are kept.
    std::erase_if(all, [&](const json& j) { return j.contains("id") && j["id"] == id; });
  }

  // Applies no filter, so a status or search in the query changes nothing and the total counts the
  // whole list.
  static Reply page(const std::vector<json>& all, const RecordedRequest& r, std::optional<std::int64_t> total) {
    const int number = std::stoi(r.queryParam("page").value_or("1"));
    const int size = std::stoi(r.queryParam("page_size").value_or("20"));
    json items = json::array();
    // With 25 records and a size of 10, page 3 covers the indexes 20 to 24; a page beyond the end
    // gives no items but the same total.
    for (std::size_t i = std::size_t((number - 1) * size); i < all.size() && i < std::size_t(number * size); ++i)
      items.push_back(all[i]);
    json body = {{"items", items}};
    if (total)
      body["total"] = *total;
    else
      body["total"] = std::int64_t(all.size());
    return Reply::json(body);
  }

  AdminApp& app_;
};

}  // namespace hub::admin::testing
