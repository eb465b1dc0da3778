/*
 * Runs the seller and offers services against a fake back end and checks both sides of each
 * exchange: the request that went out and what the caller gets from the answer. The fixtures build
 * an app harness, attach the fake to it and read the services from the app's container, so
 * requests pass through the app's own wiring. A test seeds the fake's state or replaces a route's
 * answer, runs a service call to completion, then looks at the recorded request. Answers of the
 * wrong shape must surface as errors instead of as empty results.
 */
#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "features/marketplace/data/answer_shape.h"
#include "features/marketplace/data/marketplace_offers_service.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using nlohmann::json;
using testing::MarketplaceBackend;
using testsupport::Reply;

// The members are built in the order they are declared, and that order matters: the back end
// attaches itself to app, and the service is read from app's container.
class SellerServiceTest : public ::testing::Test {
 protected:
  testsupport::AppHarness app{"farmer"};
  MarketplaceBackend backend{app};
  std::shared_ptr<MarketplaceSellerService> service = app.container().read(marketplaceSellerServiceProvider);

  // Drives the main loop until the task is done and hands back its result. An exception from the
  // task comes out of this call, which the EXPECT_THROW checks rely on.
  template <typename T>
  T run(engine::Task<T> task) {
    return engine::runUntilComplete(std::move(task));
  }
  void run(engine::Task<void> task) { engine::runUntilComplete(std::move(task)); }
  // Gives the latest matching request, so a test may repeat a call and check each one in turn.
  // When none was sent it records a failure and returns an empty request, because back() on an
  // empty vector is undefined and ASSERT cannot be used in a function that returns a value.
  testsupport::RecordedRequest last(const std::string& method, const std::string& path) {
    auto sent = app.sent(method, path);
    EXPECT_FALSE(sent.empty()) << method << ' ' << path;
    return sent.empty() ? testsupport::RecordedRequest{} : sent.back();
  }
};

TEST_F(SellerServiceTest, PickupOptionsJoinTheProductIds) {
  // A single id must have no comma and several are joined without blanks: {3, 7, 9} becomes
  // "3,7,9" in one query parameter.
  const std::pair<std::vector<std::int64_t>, std::string> cases[] = {{{12}, "12"}, {{3, 7, 9}, "3,7,9"}};
  for (const auto& [products, joined] : cases) {
    run(service->getCheckoutPickupOptions(8, products));
    const auto r = last("GET", "/marketplace/checkout/pickup-options");
    EXPECT_EQ(r.queryParam("product_ids"), joined);
    EXPECT_EQ(r.queryParam("seller_id"), "8");
  }
}

TEST_F(SellerServiceTest, DeliveryFeeSendsTheNotesOnlyWhenThereAreAny) {
  backend.orders.push_back({{"id", 31}, {"seller_id", 1}, {"delivery_fee_pending", true}});
  // Empty notes leave the key out. The single blank sent afterwards does go out, so the test for
  // "any notes" is emptiness, without trimming.
  run(service->setOrderDeliveryFee(31, "", DecimalAmount::fromInteger(2500)));
  EXPECT_EQ(last("PUT", "/orders/31/delivery-fee").json(), (json{{"delivery_fee_amount", 2500.0}}));
  run(service->setOrderDeliveryFee(31, " ", DecimalAmount::fromInteger(2500)));
  EXPECT_EQ(last("PUT", "/orders/31/delivery-fee").json(),
            (json{{"delivery_fee_amount", 2500.0}, {"delivery_fee_notes", " "}}));
  // The back end's refusal of an order that is not the seller's reaches the caller.
  backend.orders.push_back({{"id", 32}, {"seller_id", 99}});
  EXPECT_THROW(run(service->setOrderDeliveryFee(32, "", DecimalAmount::fromInteger(10))), std::exception);
}

TEST_F(SellerServiceTest, TheRunSheetPdfMustBeAPdf) {
  backend.runSheetPdf = Reply::bytes("%PDF1", "application/pdf");
  const auto bytes = run(service->downloadRunSheetPdf("2026-12-16"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "%PDF1");
  EXPECT_EQ(last("GET", "/marketplace/seller/run-sheet/pdf").queryParam("date"), "2026-12-16");
  // Three ways a reply can fail with a success status: a body too short to hold the "%PDF"
  // signature despite the right content type, no body at all, and an HTML page.
  const Reply bad[] = {Reply::bytes("%PD", "application/pdf"), Reply::withStatus(200),
                       Reply::text("<html><body>Gateway</body></html>")};
  for (const auto& reply : bad) {
    backend.runSheetPdf = reply;
    // A try block instead of EXPECT_THROW, since the message matters too: the caller sees this
    // text. ADD_FAILURE is reached when the call returns normally.
    try {
      run(service->downloadRunSheetPdf("2026-12-16"));
      ADD_FAILURE() << "accepted: " << reply.body;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Server returned an invalid PDF. Try again or contact support.") << reply.body;
    }
  }
}

TEST_F(SellerServiceTest, ListsAreListsOfObjects) {
  using List = engine::Task<std::vector<json>> (MarketplaceSellerService::*)();
  const std::pair<List, std::string> lists[] = {
      {&MarketplaceSellerService::getInbox, "/marketplace/seller/inbox"},
      {&MarketplaceSellerService::getUnsettledOrders, "/marketplace/seller/unsettled-orders"},
      {&MarketplaceSellerService::listPickupLocations, "/marketplace/seller/pickup-locations"},
  };
  for (const auto& [list, path] : lists) {
    // Routes are registered on the server with the /api/v1 prefix, while last() takes the path
    // without it. Registering the route again replaces its previous answer.
    app.server.onJson("GET", "/api/v1" + path, json::array());
    EXPECT_TRUE(run((service.get()->*list)()).empty()) << path;
    app.server.onJson("GET", "/api/v1" + path, json::array({{{"id", 1}}, {{"id", 2}}}));
    EXPECT_EQ(run((service.get()->*list)()).size(), 2u) << path;
    app.server.onJson("GET", "/api/v1" + path, json::object());
    EXPECT_THROW(run((service.get()->*list)()), AnswerFormatError) << path;
    // One element that is no object rejects the whole list. This is stricter than the order
    // record, which drops such elements from its items.
    app.server.onJson("GET", "/api/v1" + path, json::array({{{"id", 1}}, 2}));
    EXPECT_THROW(run((service.get()->*list)()), AnswerFormatError) << path;
  }
  EXPECT_TRUE(run(service->getRunSheet("2026-12-16")).empty());
  EXPECT_EQ(last("GET", "/marketplace/seller/run-sheet").queryParam("date"), "2026-12-16");
  app.server.onJson("GET", "/api/v1/marketplace/seller/run-sheet", json::object());
  EXPECT_THROW(run(service->getRunSheet("2026-12-16")), AnswerFormatError);
  // The :id pattern covers the seller id 8 used below. Here the shapes are reversed: an object is
  // expected, so a list is the error.
  app.server.onJson("GET", "/api/v1/marketplace/sellers/:id/fulfillment", json::array());
  EXPECT_THROW(run(service->getSellerFulfillment(8)), AnswerFormatError);
}

TEST_F(SellerServiceTest, PickupLocationsAreCreatedAndDeletedById) {
  const auto created = run(service->createPickupLocation({{"label", "Market"}, {"address", "Stall 4"}}));
  // This must stop the test on failure, because the deletion below converts the id to an integer.
  ASSERT_TRUE(created["id"].is_number_integer());
  EXPECT_EQ(run(service->listPickupLocations()).size(), 1u);
  run(service->deletePickupLocation(created["id"].get<std::int64_t>()));
  EXPECT_TRUE(run(service->listPickupLocations()).empty());
  EXPECT_THROW(run(service->createPickupLocation({{"address", "no label"}})), std::exception);
  EXPECT_EQ(run(service->getSellerFulfillment(8)).paymentMethodsText, "Cash or mobile money");
}

// Inherits the harness and back end, so offers is read from the same container after the base
// members exist.
class OffersServiceTest : public SellerServiceTest {
 protected:
  std::shared_ptr<MarketplaceOffersService> offers = app.container().read(marketplaceOffersServiceProvider);
  void offer(std::int64_t id, const char* status) { backend.offers.push_back({{"id", id}, {"status", status}}); }
};

TEST_F(OffersServiceTest, ResponsesSendThePriceOnlyWithACounter) {
  struct Case {
    const char* action;
    std::optional<DecimalAmount> price;
    json body;
  };
  const Case cases[] = {
      {"accept", std::nullopt, {{"action", "accept"}}},
      {"decline", std::nullopt, {{"action", "decline"}}},
      {"counter", DecimalAmount::fromInteger(1400), {{"action", "counter"}, {"counter_price", 1400.0}}}};
  // Each case gets its own pending offer, numbered 1 to 3, because a response ends the pending
  // state. Offer 3 is thus the countered one that the buyer answers after the loop.
  std::int64_t id = 1;
  for (const auto& c : cases) {
    offer(id, "pending");
    run(offers->sellerRespond(id, c.action, c.price));
    EXPECT_EQ(last("POST", "/marketplace/offers/" + std::to_string(id) + "/respond").json(), c.body) << c.action;
    ++id;
  }
  run(offers->buyerRespond(3, "accept"));  // offer 3 was countered
  EXPECT_EQ(last("POST", "/marketplace/offers/3/buyer-respond").json(), (json{{"action", "accept"}}));
  // Index 2 holds offer 3. The buyer's acceptance changes the stored offer, not just the recorded
  // request.
  EXPECT_EQ(backend.offers[2]["status"], "accepted");
  EXPECT_THROW(run(offers->sellerRespond(1, "accept")), std::exception);  // no longer pending
}

TEST_F(OffersServiceTest, CancelPostsNoBodyAndUpdateSendsANullMessage) {
  offer(5, "pending");
  run(offers->cancelOffer(5));
  // The cancel request has no body at all, not even an empty JSON object.
  EXPECT_TRUE(last("POST", "/marketplace/offers/5/cancel").body.empty());
  offer(6, "pending");
  run(offers->updateOffer(6, {{"message", nullptr}, {"quantity", 4.0}}));
  const auto body = last("PATCH", "/marketplace/offers/6").json();
  // Checked first because operator[] on a const json is undefined for a missing key. The null has
  // to be sent explicitly, so a cleared message differs from one left unmentioned.
  ASSERT_TRUE(body.contains("message"));
  EXPECT_TRUE(body["message"].is_null());
  EXPECT_EQ(body["quantity"], 4.0);
}

TEST_F(OffersServiceTest, CreateSendsTheOfferAndListsByRole) {
  EXPECT_TRUE(run(offers->listOffers("buyer")).empty());
  run(offers->createOffer({{"product_id", 4}, {"offered_price_per_unit", 1400.0}, {"quantity", 2.0}}));
  EXPECT_EQ(last("POST", "/marketplace/offers").json(),
            (json{{"product_id", 4}, {"offered_price_per_unit", 1400.0}, {"quantity", 2.0}}));
  const auto listed = run(offers->listOffers("seller"));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(last("GET", "/marketplace/offers").queryParam("role"), "seller");
  // A list wrapped in an object is refused too, even though its items would be readable.
  app.server.onJson("GET", "/api/v1/marketplace/offers", json{{"items", json::array()}});
  EXPECT_THROW(run(offers->listOffers("buyer")), AnswerFormatError);
}

}  // namespace
}  // namespace hub::marketplace
