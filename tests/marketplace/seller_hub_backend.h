#pragma once
// The seller hub's share of the marketplace fake back end: the dashboard,
// the fulfilment settings record (kept in memory, with a failing read on
// request), the unsettled orders and the listing boosts.

#include <optional>

#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace::testing {

class SellerHubBackend : public MarketplaceBackend {
 public:
  explicit SellerHubBackend(testsupport::AppHarness& app) : MarketplaceBackend(app), app_(app) {
    app_.server.on("GET", "/api/v1/marketplace/seller/dashboard",
                   [this](const RecordedRequest&) { return Reply::json(dashboard); });
    app_.server.on("GET", "/api/v1/marketplace/seller/fulfillment-settings", [this](const RecordedRequest&) {
      if (settingsFail) return Reply::json({{"detail", "Settings unavailable"}}, 500);
      return Reply::json(settings);
    });
    app_.server.on("PUT", "/api/v1/marketplace/seller/fulfillment-settings", [this](const RecordedRequest& r) {
      settings = r.json();
      return Reply::json(settings);
    });
    serveUnsettled();
    serveBoosts();
  }

  json dashboard = json::object();
  json settings = json::object();
  bool settingsFail = false;
  json boosts = json::object();
  // What a boost answers on success; `boostFailure` refuses every boost.
  json boostAnswer = json::object();
  std::optional<std::string> boostFailure;
  // The boost of this product id is answered only once this is reset.
  std::optional<std::string> heldBoost;
  // GET "…/run-sheet" by its date ("2026-12-14"; none: `runSheet`), and
  // how long the answer of a date is held back.
  std::map<std::string, json> runSheetByDate;
  std::map<std::string, std::chrono::milliseconds> runSheetDelay;

 private:
  // The seller's delivered orders whose payment is not recorded in full,
  // while the test gives no `unsettled` answer of its own.
  void serveUnsettled() {
    app_.server.on("GET", "/api/v1/marketplace/seller/unsettled-orders", [this](const RecordedRequest&) {
      if (!unsettled.empty()) return Reply::json(unsettled);
      json open = json::array();
      for (const auto& o : orders)
        if (o.value("seller_id", json()) == user && o.value("status", std::string()) == "delivered" &&
            o.value("amount_paid", 0.0) < o.value("total_amount", 0.0) - 0.01)
          open.push_back(o);
      return Reply::json(open);
    });
    app_.server.on("GET", "/api/v1/marketplace/seller/run-sheet", [this](const RecordedRequest& r) {
      const auto date = r.queryParam("date");
      if (!date) return Reply::json({{"detail", "date is required"}}, 422);
      const auto answer = runSheetByDate.find(*date);
      const auto delay = runSheetDelay.find(*date);
      return Reply::json(answer == runSheetByDate.end() ? runSheet : answer->second)
          .after(delay == runSheetDelay.end() ? std::chrono::milliseconds(0) : delay->second);
    });
  }

  // A boost features an active product of the seller's until a week on.
  void serveBoosts() {
    app_.server.on("GET", "/api/v1/marketplace/seller/listing-boosts",
                   [this](const RecordedRequest&) { return Reply::json(boosts); });
    app_.server.on("POST", "/api/v1/marketplace/seller/products/:id/boost", [this](const RecordedRequest& r) {
      if (boostFailure) return Reply::json({{"detail", *boostFailure}}, 400);
      for (auto& p : products) {
        if (p["id"].dump() != r.param("id")) continue;
        if (p.value("status", std::string("active")) != "active") break;
        p["is_featured"] = true;
        p["featured_until"] = "2026-12-21T12:00:00Z";
        if (!boosts["active_boosts"].is_array()) boosts["active_boosts"] = json::array();
        boosts["active_boosts"].push_back(
            {{"product_id", p["id"]}, {"product_name", p["name"]}, {"featured_until", p["featured_until"]}});
        Reply reply = Reply::json(boostAnswer);
        if (heldBoost == r.param("id")) reply.until([this, id = r.param("id")] { return heldBoost != id; });
        return reply;
      }
      return Reply::json({{"detail", "Only an active product of yours can be boosted"}}, 400);
    });
  }

  testsupport::AppHarness& app_;
};

}  // namespace hub::marketplace::testing
