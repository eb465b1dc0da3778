#pragma once
// An engagement back end on the app harness's fake server, with its state in
// memory: the summary and today records, each farm's quick-log template and
// posted batches, briefings, the daily spin, challenges, group buys, posts,
// favourites, savings, the delivery planner, storefronts, standing orders,
// the preferences, the saved cart and the tracked events. Every body it takes
// is kept as sent (the harness's request log has them too). A test changes
// the state before it acts, or answers one path its own way with `fail` or a
// later `app.server.on`. The engagement page tests build on it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/intl/date_time.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::engagement::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

class EngagementBackend {
 public:
  explicit EngagementBackend(testsupport::AppHarness& app) : app_(app) {
    serveCounters();
    serveFarmDay();
    serveRewards();
    serveCommunity();
    serveShopping();
    serveStandingOrders();
    servePreferences();
    serveNotifications();
  }
  // The harness outlives this fixture and may still serve a late request
  // while it shuts down: from here on every request is refused before it
  // reaches a handler of this (destroyed) object.
  ~EngagementBackend() { app_.server.failNext(1 << 30, 503); }
  EngagementBackend(const EngagementBackend&) = delete;
  EngagementBackend& operator=(const EngagementBackend&) = delete;

  // "METHOD /path" (the path after "/api/v1", ids written out) → the status
  // it answers with, {"detail": "Server error"} as the body.
  std::map<std::string, int> failures;
  void fail(const std::string& method, const std::string& path, int status = 500) {
    failures[method + " " + path] = status;
  }
  void heal(const std::string& method, const std::string& path) { failures.erase(method + " " + path); }

  json summary = json::object();
  json farmerToday = json::object();
  json customerToday = json::object();
  std::vector<json> events;  // the bodies of "/engagement/analytics/track"

  std::map<std::int64_t, json> quickLogs;             // farm → template
  std::map<std::int64_t, std::vector<json>> batches;  // farm → bodies posted to ".../daily-logs/batch"
  std::map<std::int64_t, json> briefings;             // farm → briefing
  json logReminders = {{"morning_enabled", true},
                       {"evening_enabled", false},
                       {"streak_at_risk_enabled", true},
                       {"morning_hour", 6},
                       {"evening_hour", 18}};
  std::vector<json> smsOptIns;

  json spin = {{"reward_type", "points"}, {"reward_label", "10 points"}, {"message", "Nice spin!"}};
  bool spun = false;
  json challenges = json::array();  // objects with "id"; joining sets "joined"
  json groupBuys = json::array();   // objects with "id"; joining adds to "current_quantity"
  std::vector<json> groupBuyJoins;  // {"id", and the body}
  json posts = json::array();       // newest first

  json favorites = json::array();  // objects with "id"
  json savings = json::object();
  json deliveryPlanner = json::object();
  std::map<std::int64_t, json> storefronts;  // farmer → storefront
  json cart = json::array();                 // the lines as last saved
  std::vector<json> priceAlerts;

  json standingOrders = json::array();  // objects with "id", "status", "as_farmer" (which list shows it)
  json notificationPrefs = {
      {"push_enabled", true}, {"sms_enabled", false}, {"quiet_hours_start", 21}, {"quiet_hours_end", 6}};

  // The inbox: GET "/notifications" lists these (the unread ones for
  // is_read=false) with "unread_count" counted from them, unless
  // `unreadCount` says otherwise; mark-read, read-all and the deletes change
  // them. Invite answers are in the request log.
  json notifications = json::array();
  std::optional<json> unreadCount;

  std::int64_t nextId = 500;

 private:
  using Handle = std::function<Reply(const RecordedRequest&)>;

  // Registers `handle` for `pattern` behind the failures table.
  void serve(const std::string& method, const std::string& pattern, Handle handle) {
    app_.server.on(method, "/api/v1" + pattern, [this, method, handle](const RecordedRequest& r) {
      const std::string path = r.path.substr(std::string("/api/v1").size());
      if (auto it = failures.find(method + " " + path); it != failures.end())
        return Reply::json({{"detail", "Server error"}}, it->second);
      return handle(r);
    });
  }
  static std::int64_t idOf(const RecordedRequest& r, const char* name = "id") { return std::stoll(r.param(name)); }
  static Reply notFound() { return Reply::json({{"detail", "Not Found"}}, 404); }
  static Reply noContent() { return Reply::json(nullptr); }
  static json* byId(json& list, std::int64_t id) {
    for (auto& item : list)
      if (item.value("id", json()) == id) return &item;
    return nullptr;
  }

  void serveCounters() {
    serve("GET", "/users/me/summary", [this](const RecordedRequest&) { return Reply::json(summary); });
    serve("GET", "/engagement/today/farmer", [this](const RecordedRequest&) { return Reply::json(farmerToday); });
    serve("GET", "/engagement/today/customer", [this](const RecordedRequest&) { return Reply::json(customerToday); });
    serve("POST", "/engagement/analytics/track", [this](const RecordedRequest& r) {
      events.push_back(r.json());
      return noContent();
    });
    serve("GET", "/engagement/achievements", [](const RecordedRequest&) { return Reply::json(json::array()); });
  }

  void serveFarmDay() {
    serve("GET", "/engagement/quick-log/:id", [this](const RecordedRequest& r) {
      auto it = quickLogs.find(idOf(r));
      return it == quickLogs.end() ? notFound() : Reply::json(it->second);
    });
    serve("POST", "/farmers/farms/:id/daily-logs/batch", [this](const RecordedRequest& r) {
      batches[idOf(r)].push_back(r.json());
      return Reply::json({{"created", r.json().value("entries", json::array()).size()}}, 201);
    });
    // A farm's logs as the batches made them, one per entry (the lookup of
    // a batch whose answer was lost reads them).
    serve("GET", "/farmers/farms/:id/daily-logs", [this](const RecordedRequest& r) {
      json items = json::array();
      for (const auto& batch : batches[idOf(r)])
        for (const auto& entry : batch.value("entries", json::array())) {
          json log = entry;
          log["id"] = nextId++;
          log["log_date"] = batch.value("log_date", json());
          log["created_at"] = platform::DateTime::now().toUtc().toIso8601();
          items.push_back(log);
        }
      return Reply::json({{"items", items}, {"total", items.size()}});
    });
    serve("GET", "/engagement/briefing/:id", [this](const RecordedRequest& r) {
      auto it = briefings.find(idOf(r));
      return it == briefings.end() ? notFound() : Reply::json(it->second);
    });
    serve("GET", "/engagement/log-reminders", [this](const RecordedRequest&) { return Reply::json(logReminders); });
    serve("PUT", "/engagement/log-reminders", [this](const RecordedRequest& r) {
      logReminders = r.json();
      return noContent();
    });
    serve("POST", "/engagement/sms-log-opt-in", [this](const RecordedRequest& r) {
      smsOptIns.push_back(r.json());
      return noContent();
    });
    serve("POST", "/engagement/farms/:id/sales-records", [](const RecordedRequest&) { return noContent(); });
  }

  void serveRewards() {
    serve("POST", "/engagement/daily-spin", [this](const RecordedRequest&) {
      json answer = spin;
      answer["already_spun"] = spun;
      spun = true;
      return Reply::json(answer);
    });
    serve("GET", "/engagement/challenges", [this](const RecordedRequest&) { return Reply::json(challenges); });
    serve("POST", "/engagement/challenges/:id/join", [this](const RecordedRequest& r) {
      json* challenge = byId(challenges, idOf(r));
      if (!challenge) return notFound();
      (*challenge)["joined"] = true;
      return noContent();
    });
  }

  void serveCommunity() {
    serve("GET", "/engagement/group-buys", [this](const RecordedRequest&) { return Reply::json(groupBuys); });
    serve("POST", "/engagement/group-buys/:id/join", [this](const RecordedRequest& r) {
      json* buy = byId(groupBuys, idOf(r));
      if (!buy) return notFound();
      const json body = r.json();
      groupBuyJoins.push_back({{"id", idOf(r)}, {"body", body}});
      (*buy)["current_quantity"] = buy->value("current_quantity", 0.0) + body.value("quantity", 0.0);
      return noContent();
    });
    serve("POST", "/engagement/group-buys", [this](const RecordedRequest& r) {
      json buy = r.json();
      buy["id"] = nextId++;
      groupBuys.push_back(buy);
      return Reply::json(buy, 201);
    });
    serve("GET", "/engagement/posts", [this](const RecordedRequest&) { return Reply::json(posts); });
    serve("POST", "/engagement/posts", [this](const RecordedRequest& r) {
      json post = r.json();
      post["id"] = nextId++;
      posts.insert(posts.begin(), post);
      return Reply::json(post, 201);
    });
  }

  void serveShopping() {
    serve("GET", "/engagement/favorites", [this](const RecordedRequest&) { return Reply::json(favorites); });
    serve("POST", "/engagement/favorites", [this](const RecordedRequest& r) {
      json favorite = r.json();
      favorite["id"] = nextId++;
      favorites.push_back(favorite);
      return Reply::json(favorite, 201);
    });
    serve("DELETE", "/engagement/favorites/:id", [this](const RecordedRequest& r) {
      const auto id = idOf(r);
      const auto before = favorites.size();
      favorites.erase(std::remove_if(favorites.begin(), favorites.end(),
                                     [id](const json& f) { return f.value("id", json()) == id; }),
                      favorites.end());
      return favorites.size() == before ? notFound() : noContent();
    });
    serve("POST", "/engagement/price-alerts", [this](const RecordedRequest& r) {
      priceAlerts.push_back(r.json());
      return noContent();
    });
    serve("GET", "/engagement/savings", [this](const RecordedRequest&) { return Reply::json(savings); });
    serve("GET", "/engagement/delivery-planner",
          [this](const RecordedRequest&) { return Reply::json(deliveryPlanner); });
    serve("GET", "/engagement/storefront/:id", [this](const RecordedRequest& r) {
      auto it = storefronts.find(idOf(r));
      return it == storefronts.end() ? notFound() : Reply::json(it->second);
    });
    serve("GET", "/engagement/cart", [this](const RecordedRequest&) { return Reply::json({{"items", cart}}); });
    serve("PUT", "/engagement/cart", [this](const RecordedRequest& r) {
      cart = r.json();
      return noContent();
    });
  }

  void serveStandingOrders() {
    serve("GET", "/engagement/standing-orders", [this](const RecordedRequest& r) {
      const bool asFarmer = r.queryParam("as_farmer") == "true";
      json shown = json::array();
      for (const auto& order : standingOrders)
        if (order.value("as_farmer", false) == asFarmer) shown.push_back(order);
      return Reply::json(shown);
    });
    serve("POST", "/engagement/standing-orders", [this](const RecordedRequest& r) {
      json order = r.json();
      order["id"] = nextId++;
      order["status"] = "active";
      standingOrders.push_back(order);
      return Reply::json(order, 201);
    });
    for (const char* action : {"pause", "cancel"}) {
      const std::string status = std::string(action) == "pause" ? "paused" : "cancelled";
      serve("POST", std::string("/engagement/standing-orders/:id/") + action, [this, status](const RecordedRequest& r) {
        json* order = byId(standingOrders, idOf(r));
        if (!order) return notFound();
        (*order)["status"] = status;
        return noContent();
      });
    }
  }

  void servePreferences() {
    serve("GET", "/engagement/notification-preferences",
          [this](const RecordedRequest&) { return Reply::json(notificationPrefs); });
    serve("PUT", "/engagement/notification-preferences", [this](const RecordedRequest& r) {
      notificationPrefs = r.json();
      return noContent();
    });
    serve("PATCH", "/engagement/notification-preferences", [this](const RecordedRequest& r) {
      notificationPrefs.update(r.json());
      return noContent();
    });
  }

  void serveNotifications() {
    serve("GET", "/notifications", [this](const RecordedRequest& r) {
      const bool unreadOnly = r.queryParam("is_read") == "false";
      json items = json::array();
      int unread = 0;
      for (const auto& n : notifications) {
        const bool read = n.value("is_read", json()) == true;
        if (!read) ++unread;
        if (!unreadOnly || !read) items.push_back(n);
      }
      return Reply::json({{"items", items}, {"unread_count", unreadCount.value_or(json(unread))}});
    });
    serve("POST", "/notifications/:id/read", [this](const RecordedRequest& r) {
      json* n = byId(notifications, idOf(r));
      if (!n) return notFound();
      (*n)["is_read"] = true;
      return noContent();
    });
    serve("POST", "/notifications/read-all", [this](const RecordedRequest&) {
      for (auto& n : notifications) n["is_read"] = true;
      unreadCount.reset();
      return noContent();
    });
    serve("DELETE", "/notifications/:id", [this](const RecordedRequest& r) {
      const auto id = idOf(r);
      const auto before = notifications.size();
      notifications.erase(std::remove_if(notifications.begin(), notifications.end(),
                                         [id](const json& n) { return n.value("id", json()) == id; }),
                          notifications.end());
      return notifications.size() == before ? notFound() : noContent();
    });
    // DELETE "/notifications/" (the fake server reads it as "/notifications").
    serve("DELETE", "/notifications", [this](const RecordedRequest&) {
      notifications = json::array();
      unreadCount.reset();
      return noContent();
    });
    for (const char* answer : {"accept", "decline"})
      serve("POST", std::string("/collaborations/members/:id/") + answer,
            [](const RecordedRequest&) { return noContent(); });
  }

  testsupport::AppHarness& app_;
};

}  // namespace hub::engagement::testing
