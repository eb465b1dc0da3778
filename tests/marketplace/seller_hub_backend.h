#pragma once
// The seller hub's share of the marketplace fake back end: the dashboard,
// the fulfilment settings record (kept in memory, with a failing read on
// request) and the listing boosts.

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
    app_.server.on("GET", "/api/v1/marketplace/seller/listing-boosts",
                   [this](const RecordedRequest&) { return Reply::json(boosts); });
    app_.server.on("POST", "/api/v1/marketplace/seller/products/:id/boost",
                   [this](const RecordedRequest&) { return Reply::json(boostAnswer); });
  }

  json dashboard = json::object();
  json settings = json::object();
  bool settingsFail = false;
  json boosts = json::object();
  json boostAnswer = json::object();

 private:
  testsupport::AppHarness& app_;
};

}  // namespace hub::marketplace::testing
