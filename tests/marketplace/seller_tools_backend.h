#pragma once
// The seller tools' share of the marketplace fake back end: the categories,
// the demand and price boards (filtered and paged as the back end does), the
// signed-in farmer's credit report and the sell-assist engine with its
// auto-confirm rules. It answers as the user the token names: the harness's
// own session is known by the role the test gives, and only "admin" and
// "super_admin" may add a price.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace::testing {

class SellerToolsBackend : public MarketplaceBackend {
 public:
  SellerToolsBackend(testsupport::AppHarness& app, std::string role) : MarketplaceBackend(app), app_(app) {
    roleByToken["harness-access"] = std::move(role);
    serveCategories();
    serveBoards();
    serveCreditScore();
    serveSellAssist();
  }

  std::map<std::string, std::string> roleByToken;
  // The category list; none answers 500.
  std::optional<json> categories = json::array({{{"id", 1}, {"name", "Eggs"}}, {{"id", 2}, {"name", "Broilers"}}});
  std::vector<json> demand;
  std::vector<json> prices;
  bool boardsFail = false;
  std::chrono::milliseconds boardsDelay{0};  // before a board's answer
  // The report of "/credit-score/me"; none answers 500.
  std::optional<json> creditReport = json::object();
  // What every sell-assist engine answers; none answers 400.
  std::optional<json> sellAssistAnswer = json{{"suggested_price", 1200}, {"message", "Priced to sell"}};
  std::map<std::int64_t, json> rules;  // product → rule as last saved
  int ruleLoadFailures = 0;            // the next N rule reads answer 500
  json applyAnswer = json{{"confirmed_orders", 0}};

 private:
  static std::string api(const std::string& path) { return "/api/v1" + path; }
  static Reply refuse(int status, const std::string& detail) { return Reply::json({{"detail", detail}}, status); }

  std::string roleOf(const RecordedRequest& r) const {
    const auto header = r.headers.get("Authorization").value_or("");
    const std::string prefix = "Bearer ";
    if (header.rfind(prefix, 0) != 0) return "";
    const auto it = roleByToken.find(header.substr(prefix.size()));
    return it == roleByToken.end() ? "" : it->second;
  }

  // The entries that match the request's filters, one page of them, and their number.
  static Reply page(const std::vector<json>& entries, const RecordedRequest& r) {
    const int pageNo = std::stoi(r.queryParam("page").value_or("1"));
    const int size = std::stoi(r.queryParam("page_size").value_or("20"));
    std::vector<json> matching;
    for (const auto& e : entries) {
      if (auto c = r.queryParam("category_id"); c && e.value("category_id", json()).dump() != *c) continue;
      if (auto l = r.queryParam("demand_level"); l && e.value("demand_level", std::string()) != *l) continue;
      if (auto g = r.queryParam("region"); g && e.value("region", std::string()) != *g) continue;
      matching.push_back(e);
    }
    json items = json::array();
    for (size_t i = static_cast<size_t>((pageNo - 1) * size); i < matching.size() && items.size() < size_t(size); ++i)
      items.push_back(matching[i]);
    return Reply::json({{"items", items}, {"total", matching.size()}});
  }

  void serveCategories() {
    app_.server.on("GET", api("/marketplace/categories"), [this](const RecordedRequest&) {
      return categories ? Reply::json(*categories) : refuse(500, "Categories unavailable");
    });
  }

  void serveBoards() {
    app_.server.on("GET", api("/market-intelligence/demand-board"), [this](const RecordedRequest& r) {
      return boardsFail ? refuse(500, "Board unavailable") : page(demand, r).after(boardsDelay);
    });
    app_.server.on("GET", api("/market-intelligence/price-board"), [this](const RecordedRequest& r) {
      return boardsFail ? refuse(500, "Board unavailable") : page(prices, r).after(boardsDelay);
    });
    app_.server.on("POST", api("/market-intelligence/demand-board"), [this](const RecordedRequest& r) {
      json body = r.json();
      const json& quantity = body["quantity_demanded"];
      if (!quantity.is_number() || quantity.get<double>() <= 0) return refuse(422, "quantity_demanded must be above 0");
      body["id"] = nextId++;
      demand.push_back(body);
      return Reply::json(body, 201);
    });
    app_.server.on("POST", api("/market-intelligence/price-board"), [this](const RecordedRequest& r) {
      const std::string role = roleOf(r);
      if (role != "admin" && role != "super_admin") return refuse(403, "Only administrators can add prices");
      json body = r.json();
      if (!body["category_id"].is_number_integer()) return refuse(422, "category_id is required");
      if (!body["price_per_unit"].is_number() || body["price_per_unit"].get<double>() <= 0)
        return refuse(422, "price_per_unit must be above 0");
      body["id"] = nextId++;
      prices.push_back(body);
      return Reply::json(body, 201);
    });
  }

  void serveCreditScore() {
    app_.server.on("GET", api("/credit-score/me"), [this](const RecordedRequest&) {
      return creditReport ? Reply::json(*creditReport) : refuse(500, "Score service down");
    });
  }

  void serveSellAssist() {
    for (const char* engine : {"manual", "semi-automatic", "auto"})
      app_.server.on("POST", api(std::string("/sell-assist/") + engine + "/:id"), [this](const RecordedRequest&) {
        return sellAssistAnswer ? Reply::json(*sellAssistAnswer) : refuse(400, "The engine is busy");
      });
    app_.server.on("GET", api("/sell-assist/rules/:id"), [this](const RecordedRequest& r) {
      if (ruleLoadFailures > 0) {
        --ruleLoadFailures;
        return refuse(500, "Rules unavailable");
      }
      const auto it = rules.find(std::stoll(r.param("id")));
      return Reply::json(it == rules.end() ? json::object() : it->second);
    });
    app_.server.on("PUT", api("/sell-assist/rules/:id"), [this](const RecordedRequest& r) {
      rules[std::stoll(r.param("id"))] = r.json();
      return Reply::json(r.json());
    });
    app_.server.on("POST", api("/sell-assist/rules/apply-auto-confirm"),
                   [this](const RecordedRequest&) { return Reply::json(applyAnswer); });
  }

  testsupport::AppHarness& app_;
};

}  // namespace hub::marketplace::testing
