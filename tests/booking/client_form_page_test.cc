/*
 * Tests the full-page client form in its modes: adding, prefilling from an order, returning the
 * new record to the caller, and editing. open() waits until the form can be filled in, field()
 * reads a value back and save() presses the button with the given label. The tests then compare
 * the request bodies and the backend's stored client, with most care over cleared values: a null
 * clears a field on the server, while a missing key leaves it alone.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "features/booking/data/client_record.h"
#include "platform/routing/router.h"
#include "tests/booking/booking_backend.h"

namespace hub::booking {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;

struct ClientFormTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);

  // Opened from the clients list, as a user does.
  void open(const std::string& location) {
    app.go("/booking/clients");
    app.settle();
    engine::detach(app.router().pushAny(location));
    // Tests read prefilled values straight after open(), so it waits for a field of the form and
    // not just for the route to change.
    app.waitUntil([&] { return app.tester.exists(byFieldLabel("Name *")); });
  }
  std::string field(const std::string& label) { return app.tester.fieldText(byFieldLabel(label)); }
  void save(const std::string& label) {
    // The title may read as the button does.
    const auto kind = engine::byKind(engine::PrimitiveKind::Button);
    const auto text = byText(label);
    // Both finders are copied into the predicate, so it stays valid for as long as the new finder
    // keeps it.
    app.tester.tap(engine::Finder("button " + label,
                                  [kind, text](engine::Element& e) { return kind.matches(e) && text.matches(e); }));
    app.settle();
  }
  // Answers the context request for order 77, the order these tests use. Set it before open(),
  // since the form reads it while prefilling.
  void orderContext(json answer) {
    app.server.onJson("GET", "/api/v1/engagement/orders/77/context", std::move(answer));
  }
};

TEST_F(ClientFormTest, AnOrderIdThatIsNotANumberOpensAnEmptyAddForm) {
  open("/booking/clients/new?from_order=abc");
  EXPECT_EQ(field("Name *"), "");
  // Asked of the server itself, so the path is the full one and the result is a list of requests,
  // not a count.
  EXPECT_EQ(app.server.requestsTo("GET", "/api/v1/orders/abc").size(), 0u);
  app.tester.enterText(byFieldLabel("Name *"), "Ama");
  save("Add client");
  app.waitFor("Client added");
  // The client goes through the plain create route, as if no order had been named.
  EXPECT_EQ(app.requestsTo("POST", "/farmers/clients"), 1u);
  EXPECT_EQ(app.router().location(), "/booking/clients");
}

TEST_F(ClientFormTest, AnOrderPrefillsTheForm) {
  struct Case {
    const char* name;
    json order;
    json context;
    const char* buyer;
    const char* notes;
  };
  const json order = {{"id", 77},
                      {"buyer_id", 5},
                      {"order_number", "ORD-77"},
                      {"shipping_phone", "0888 1"},
                      {"shipping_address", "Area 3"}};
  // A copy that differs in the missing number alone, so a changed note can have no other cause.
  json unnumbered = order;
  unnumbered.erase("order_number");
  // The buyer's name comes from the context's prompt; when the prompt is null, blank or absent,
  // the form builds "Buyer #5" from `buyer_id`. The note prefers the order number and falls back
  // to the id, giving "From order 77".
  const std::vector<Case> cases = {
      {"named by the context", order, {{"crm_prompt", {{"buyer_name", "Chikondi"}}}}, "Chikondi", "From order ORD-77"},
      {"no prompt", order, {{"crm_prompt", nullptr}}, "Buyer #5", "From order ORD-77"},
      {"a blank name", order, {{"crm_prompt", {{"buyer_name", ""}}}}, "Buyer #5", "From order ORD-77"},
      {"no order number", unnumbered, json::object(), "Buyer #5", "From order 77"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both answers are in place before the form opens, because it is filled once from what it
    // loads.
    backend->orders[77] = c.order;
    orderContext(c.context);
    open("/booking/clients/new?from_order=77");
    EXPECT_EQ(field("Name *"), c.buyer);
    EXPECT_EQ(field("Phone"), "0888 1");
    EXPECT_EQ(field("Address"), "Area 3");
    EXPECT_EQ(field("Email"), "");
    EXPECT_EQ(field("Notes"), c.notes);
    app.go("/booking/clients");
    app.settle();
  }
}

TEST_F(ClientFormTest, AFailedOrderSaysSoAndLeavesTheFormEmpty) {
  // No order 77 is seeded here, so the backend's own "Order not found" becomes the second half of
  // the message.
  open("/booking/clients/new?from_order=77");
  EXPECT_TRUE(app.tester.exists(byText("Could not load order: Order not found")));
  EXPECT_EQ(field("Name *"), "");
}

TEST_F(ClientFormTest, ReturnModeClosesWithTheRecord) {
  app.go("/booking/clients");
  app.settle();
  // The outer optional tells whether the push has finished, the inner one whether it brought a
  // record. A form closed without saving is thus distinct from one still open.
  std::optional<std::optional<ClientRecord>> handed;
  // Kept in a named variable because a coroutine lambda's captures live in the closure object, not
  // in the coroutine's frame. Detaching a temporary would leave the suspended task with dangling
  // references.
  auto pushing = [&]() -> engine::Task<void> {
    auto push = app.router().push<ClientRecord>("/booking/clients/new?return=1");
    handed = co_await push;
  };
  engine::detach(pushing());
  app.waitUntil([&] { return app.tester.exists(byFieldLabel("Name *")); });
  app.tester.enterText(byFieldLabel("Name *"), "Ama");
  save("Add client");
  app.waitUntil([&] { return handed.has_value(); });
  // These two assertions stop the test before the double dereference below could reach an empty
  // optional.
  ASSERT_TRUE(handed.has_value());
  ASSERT_TRUE(handed->has_value());
  EXPECT_EQ((**handed).name, "Ama");
  EXPECT_TRUE((**handed).id.has_value());
  EXPECT_TRUE(app.tester.exists(byText("Client added")));

  // "true" must work like "1". This time nothing uses the returned record, and the form still has
  // to close.
  open("/booking/clients/new?return=true");
  app.tester.enterText(byFieldLabel("Name *"), "Kofi");
  save("Add client");
  app.waitUntil([&] { return app.router().location() == "/booking/clients"; });
}

TEST_F(ClientFormTest, AFailedUpdateAfterTheOrderCreatesTheClientOnce) {
  backend->orders[77] = {{"id", 77}, {"buyer_id", 5}, {"shipping_phone", "0888 1"}, {"buyer_email", "b@x.mw"}};
  orderContext(json::object());
  open("/booking/clients/new?from_order=77");
  // Clearing a prefilled value is what makes an update necessary after the client is created from
  // the order.
  app.tester.enterText(byFieldLabel("Phone"), "");
  std::size_t puts = 0;
  // Fails the first update and then merges the body key by key: a null overwrites the stored value
  // and an absent key leaves it as it was.
  app.server.on("PUT", "/api/v1/farmers/clients/:id", [&](const testsupport::RecordedRequest& r) {
    if (++puts == 1) return testsupport::Reply::json({{"detail", "Try later"}}, 500);
    json* client = backend->client(std::stoll(r.param("id")));
    // Held in a local because items() refers to the object it is called on; iterating over
    // `r.json().items()` directly could leave the loop reading a destroyed temporary.
    const json body = r.json();
    for (const auto& [key, value] : body.items()) (*client)[key] = value;
    return testsupport::Reply::json(*client);
  });
  save("Add client");
  app.waitFor("Error: Try later");
  // The client already exists at this point, so the second save must repeat the update alone.
  // Posting again would create a duplicate.
  save("Add client");
  app.waitUntil([&] { return app.router().location() == "/booking/clients"; });
  EXPECT_EQ(app.requestsTo("POST", "/farmers/clients/from-order/77"), 1u);
  // The id is assigned by the backend, so it is read from the newest client.
  const auto sent =
      app.sent("PUT", "/farmers/clients/" + std::to_string(backend->crm->clients.back()["id"].get<int>()));
  ASSERT_EQ(sent.size(), 2u);
  // The prefilled phone was cleared; the e-mail the server took from the order stays.
  EXPECT_TRUE(sent.back().json()["contact_phone"].is_null());
  EXPECT_FALSE(sent.back().json().contains("contact_email"));
  EXPECT_TRUE(backend->crm->clients.back()["contact_phone"].is_null());
  EXPECT_EQ(backend->crm->clients.back()["contact_email"], "b@x.mw");
  EXPECT_EQ(app.router().location(), "/booking/clients");
}

TEST_F(ClientFormTest, EditingSendsAClearedValueAndAFailedLoadSavesNothing) {
  backend->addClient({{"id", 4}, {"name", "Ama"}, {"contact_phone", "0999 123"}, {"notes", "Eggs"}});
  open("/booking/clients/4/edit");
  EXPECT_TRUE(app.tester.exists(byText("Edit client")));
  EXPECT_EQ(field("Phone"), "0999 123");
  app.tester.enterText(byFieldLabel("Phone"), "  ");
  // A phone of blanks counts as cleared and goes out as null. E-mail and address were empty from
  // the start and are left out of the body altogether.
  save("Save changes");
  app.waitFor("Client updated");
  ASSERT_EQ(app.requestsTo("PUT", "/farmers/clients/4"), 1u);
  EXPECT_EQ(app.sent("PUT", "/farmers/clients/4").back().json(),
            (json{{"name", "Ama"}, {"contact_phone", nullptr}, {"notes", "Eggs"}}));
  EXPECT_TRUE(app.tester.exists(byText("Client updated")));

  app.go("/booking/clients");
  app.settle();
  // Set after the list has settled, so the failure falls on the form's own load and not on a list
  // request.
  app.server.failNext(1, 500);
  // Pushed by hand because open() waits for the name field, which a failed load does not show.
  engine::detach(app.router().pushAny("/booking/clients/4/edit"));
  app.waitFor("Try Again");
  EXPECT_FALSE(app.tester.exists(byText("Save changes")));
  app.tester.tap(byText("Try Again"));
  app.settle();
  EXPECT_EQ(field("Name *"), "Ama");
  // Still the one update from the first half: neither the failed load nor the retry may write
  // anything.
  EXPECT_EQ(app.requestsTo("PUT", "/farmers/clients/4"), 1u);
}

}  // namespace
}  // namespace hub::booking
