/*
 * Runs FarmerClientService against a fake booking backend inside an app harness and checks both
 * directions of the traffic: the bodies and queries it sends, and the values or exceptions it
 * makes of the answers. Service calls are asynchronous, so runUntilComplete finishes each one
 * before the recorded requests are read. The tests mix data seeded in the backend with canned
 * answers set through onJson, and every test builds a ServiceApp of its own so that neither
 * carries over to the next.
 */
#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "features/booking/data/farmer_client_service.h"
#include "platform/json/json_field_error.h"
#include "tests/booking/booking_backend.h"

namespace hub::booking {
namespace {

using engine::runUntilComplete;
using nlohmann::json;

struct ServiceApp : testsupport::AppHarness {
  ServiceApp() : AppHarness("farmer") {}
  // The member order matters: the backend is hooked into the harness before the service is read
  // from its container.
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(*this);
  std::shared_ptr<FarmerClientService> service = container().read(farmerClientServiceProvider);
  testsupport::RecordedRequest last(const std::string& method, const std::string& path) {
    auto all = sent(method, path);
    // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT; the
    // blank request below then avoids calling back() on an empty list.
    EXPECT_FALSE(all.empty()) << method << " " << path;
    return all.empty() ? testsupport::RecordedRequest{} : all.back();
  }
};

TEST(FarmerClientService, BodiesCarryBlankValuesAsTheServerMustSeeThem) {
  ServiceApp app;
  runUntilComplete(app.service->createClient("Ama", {}));
  // Creation names all four contact fields, with null for a blank one. The whole object is
  // compared, so this also proves that no tag_names is sent when no tags are given.
  EXPECT_EQ(app.last("POST", "/farmers/clients").json(), (json{{"name", "Ama"},
                                                               {"contact_phone", nullptr},
                                                               {"contact_email", nullptr},
                                                               {"address", nullptr},
                                                               {"notes", nullptr}}));
  runUntilComplete(app.service->createClient("Kofi", {.phone = "0999"}, {"a", "b"}));
  EXPECT_EQ(app.last("POST", "/farmers/clients").json()["tag_names"], (json{"a", "b"}));

  app.backend->addClient({{"id", 5}, {"name", "Ama"}, {"contact_phone", "0999 123"}});
  struct Case {
    const char* name;
    ClientContact now, before;
    json body;
  };
  // An update sends null for a blank field only if `before` held a value, and leaves it out if
  // both are blank. A field that holds text is sent even when unchanged, as the kept notes show.
  const std::vector<Case> cases = {
      {"nothing held, nothing typed", {}, {}, {{"name", "Ama"}}},
      {"a stored phone cleared", {}, {.phone = "0999 123"}, {{"name", "Ama"}, {"contact_phone", nullptr}}},
      {"an address typed, notes kept",
       {.address = "Area 47", .notes = "Eggs"},
       {.notes = "Eggs"},
       {{"name", "Ama"}, {"address", "Area 47"}, {"notes", "Eggs"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runUntilComplete(app.service->updateClient(5, "Ama", c.now, c.before));
    EXPECT_EQ(app.last("PUT", "/farmers/clients/5").json(), c.body);
  }
  // The second case cleared the phone and the third does not mention it, so the null must still be
  // stored after the loop.
  EXPECT_TRUE(app.backend->client(5)->at("contact_phone").is_null());

  app.backend->orders[77] = {{"id", 77}, {"buyer_id", 5}};
  // The order has a buyer id but no name, so the client is named after the id.
  EXPECT_EQ(runUntilComplete(app.service->createClientFromOrder(77))["name"], "Buyer #5");
  EXPECT_EQ(app.last("POST", "/farmers/clients/from-order/77").body, "");
}

TEST(FarmerClientService, ListsReadEveryPageAndTheFiltersGiven) {
  ServiceApp app;
  for (int i = 0; i < 130; ++i) app.backend->addClient({{"name", "Client " + std::to_string(i)}});
  const auto all = runUntilComplete(app.service->listClients());
  // Two requests for 130 clients show that the pages are joined, and the last name that they keep
  // their order.
  ASSERT_EQ(all.size(), 130u);
  EXPECT_EQ(all.back()["name"], "Client 129");
  EXPECT_EQ(app.requestsTo("GET", "/farmers/clients"), 2u);

  runUntilComplete(app.service->listClientsPage(2, 20, {}));
  EXPECT_EQ(app.last("GET", "/farmers/clients").query, "page=2&page_size=20");
  const auto page = runUntilComplete(
      app.service->listClientsPage(1, 20, {.search = "a b", .tag = "eggs", .staleDays = 30, .followUpsDue = true}));
  EXPECT_EQ(app.last("GET", "/farmers/clients").query,
            "page=1&page_size=20&search=a%20b&tag=eggs&stale_days=30&follow_ups_due=true");
  EXPECT_TRUE(page.items.empty());
  EXPECT_EQ(page.total, 0);

  // Null items and a missing total read as an empty page, not as an error.
  app.server.onJson("GET", "/api/v1/farmers/clients", {{"items", nullptr}});
  EXPECT_TRUE(runUntilComplete(app.service->listClients()).empty());
  const auto bare = runUntilComplete(app.service->listClientsPage(1, 20, {}));
  EXPECT_TRUE(bare.items.empty());
  EXPECT_EQ(bare.total, 0);
}

TEST(FarmerClientService, AnswersOfTheWrongShapeThrow) {
  ServiceApp app;
  app.backend->addClient({{"id", 3}, {"name", "Ama"}});
  app.backend->clientOrders[3] = {{{"id", 9}}};
  EXPECT_EQ(runUntilComplete(app.service->getClientOrders(3)).size(), 1u);
  app.server.onJson("GET", "/api/v1/farmers/clients/3/orders", nullptr);
  EXPECT_TRUE(runUntilComplete(app.service->getClientOrders(3)).empty());
  // A null answer means no orders, but an object is refused even though its item list is empty.
  app.server.onJson("GET", "/api/v1/farmers/clients/3/orders", {{"items", json::array()}});
  EXPECT_ANY_THROW(runUntilComplete(app.service->getClientOrders(3)));
  app.server.onJson("GET", "/api/v1/farmers/clients/3", json::array());
  EXPECT_ANY_THROW(runUntilComplete(app.service->getClient(3)));
  app.server.onJson("GET", "/api/v1/farmers/clients", {{"items", {1, 2}}, {"total", 2}});
  EXPECT_ANY_THROW(runUntilComplete(app.service->listClientsPage(1, 20, {})));

  runUntilComplete(app.service->deleteClient(3));
  EXPECT_EQ(app.backend->client(3), nullptr);
  // The first call removed the client, so deleting it again must fail.
  EXPECT_ANY_THROW(runUntilComplete(app.service->deleteClient(3)));

  EXPECT_EQ(FarmerClientService::accountingContactId(json::object()), std::nullopt);
  EXPECT_EQ(FarmerClientService::accountingContactId({{"accounting_contact_id", nullptr}}), std::nullopt);
  EXPECT_EQ(FarmerClientService::accountingContactId({{"accounting_contact_id", 12}}), 12);
  // An absent or null id means no contact, whereas the text "12" is not converted to a number but
  // throws.
  EXPECT_THROW(FarmerClientService::accountingContactId({{"accounting_contact_id", "12"}}), platform::JsonFieldError);
}

}  // namespace
}  // namespace hub::booking
