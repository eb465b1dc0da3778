#include "tests/booking/booking_backend.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hub::booking::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool contains(const json& client, const char* key, const std::string& search) {
  const auto it = client.find(key);
  return it != client.end() && it->is_string() && lower(it->get<std::string>()).find(search) != std::string::npos;
}

bool matches(const json& client, const RecordedRequest& r) {
  if (auto search = r.queryParam("search")) {
    const std::string s = lower(*search);
    if (!contains(client, "name", s) && !contains(client, "contact_phone", s) && !contains(client, "contact_email", s))
      return false;
  }
  if (auto tag = r.queryParam("tag")) {
    const json tags = client.value("tags", json::array());
    if (std::none_of(tags.begin(), tags.end(), [&](const json& t) { return t.value("name", "") == *tag; }))
      return false;
  }
  if (auto stale = r.queryParam("stale_days"))
    if (client.value("days_since_contact", 0) < std::stoi(*stale)) return false;
  if (r.queryParam("follow_ups_due") == "true" && !client.value("follow_up_due", false)) return false;
  return true;
}

Reply notFound() { return Reply::json({{"detail", "Client not found"}}, 404); }

}  // namespace

json* BookingBackendState::client(std::int64_t id) {
  for (auto& c : crm->clients)
    if (c.value("id", std::int64_t(-1)) == id) return &c;
  return nullptr;
}

std::shared_ptr<BookingBackendState> serveBooking(testsupport::AppHarness& app) {
  auto state = std::make_shared<BookingBackendState>();
  state->crm = crm::testing::serveCrm(app);
  auto& server = app.server;
  const std::string clients = "/api/v1/farmers/clients";
  auto s = state;
  auto clientOf = [s](const RecordedRequest& r) { return s->client(std::stoll(r.param("id"))); };

  server.on("GET", clients, [s](const RecordedRequest& r) {
    const auto page = std::stoll(r.queryParam("page").value_or("1"));
    const auto size = std::stoll(r.queryParam("page_size").value_or("20"));
    std::vector<json> found;
    for (const auto& c : s->crm->clients)
      if (matches(c, r)) found.push_back(c);
    json items = json::array();
    for (auto i = std::size_t((page - 1) * size); i < found.size() && i < std::size_t(page * size); ++i)
      items.push_back(found[i]);
    Reply reply = Reply::json({{"items", items}, {"total", found.size()}});
    if (s->onListAnswer) s->onListAnswer(r, reply);
    return reply;
  });
  server.on("POST", clients, [s](const RecordedRequest& r) {
    json body = r.json();
    json client = body;
    client.erase("tag_names");
    client["tags"] = json::array();
    for (const auto& name : body.value("tag_names", json::array())) client["tags"].push_back({{"name", name}});
    return Reply::json(s->addClient(std::move(client)));
  });
  server.on("POST", clients + "/from-order/:id", [s](const RecordedRequest& r) {
    const auto it = s->orders.find(std::stoll(r.param("id")));
    if (it == s->orders.end()) return Reply::json({{"detail", "Order not found"}}, 404);
    const json& order = it->second;
    return Reply::json(s->addClient({{"name", "Buyer #" + std::to_string(order.value("buyer_id", 0))},
                                     {"contact_phone", order.value("shipping_phone", json())},
                                     {"contact_email", order.value("buyer_email", json())},
                                     {"address", order.value("shipping_address", json())},
                                     {"tags", json::array()}}));
  });
  server.on("GET", clients + "/:id", [clientOf](const RecordedRequest& r) {
    const json* c = clientOf(r);
    return c ? Reply::json(*c) : notFound();
  });
  server.on("PUT", clients + "/:id", [clientOf](const RecordedRequest& r) {
    json* c = clientOf(r);
    if (!c) return notFound();
    const json body = r.json();
    for (const auto& [key, value] : body.items()) (*c)[key] = value;
    return Reply::json(*c);
  });
  server.on("DELETE", clients + "/:id", [s](const RecordedRequest& r) {
    const auto id = std::stoll(r.param("id"));
    if (!s->client(id)) return notFound();
    std::erase_if(s->crm->clients, [id](const json& c) { return c.value("id", std::int64_t(-1)) == id; });
    return Reply::withStatus(204);
  });
  server.on("GET", clients + "/:id/orders", [s, clientOf](const RecordedRequest& r) {
    if (!clientOf(r)) return notFound();
    return Reply::json(s->clientOrders[std::stoll(r.param("id"))]);
  });
  server.on("GET", "/api/v1/orders/:id", [s](const RecordedRequest& r) {
    const auto it = s->orders.find(std::stoll(r.param("id")));
    return it == s->orders.end() ? Reply::json({{"detail", "Order not found"}}, 404) : Reply::json(it->second);
  });
  return state;
}

}  // namespace hub::booking::testing
