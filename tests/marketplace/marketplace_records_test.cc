/*
 * Checks how the marketplace records read JSON answers and which bodies they build to send. The
 * reading tests pass fromJson objects with missing, null or mistyped members and compare the
 * fields with the fallbacks shown to the user; the writing tests fill a draft or form and compare
 * its JSON. Strictness differs by member: a display text falls back quietly, while a mistyped id
 * of a listing or order throws JsonFieldError. The path helpers turn text into an integer id or
 * refuse it before it can become part of a route. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/pickup_options.h"
#include "features/marketplace/data/price_offer.h"
#include "features/marketplace/data/product_details.h"
#include "features/marketplace/data/product_record.h"
#include "features/marketplace_orders/data/order_details.h"
#include "features/marketplace_orders/data/order_record.h"
#include "platform/json/json_field_error.h"

namespace hub::marketplace {
namespace {

using marketplace_orders::Order;
using marketplace_orders::OrderDraft;
using marketplace_orders::Settlement;
namespace order_status = marketplace_orders::order_status;
using nlohmann::json;

// parseId accepts a whole signed integer with blanks around it and nothing else. Text with an
// integer at its start, such as "12a" or "12/status", gives no id rather than 12, so no stray path
// segment can follow an id into a URL. The twenty nines do not fit in 64 bits and count as no id
// instead of wrapping round.
TEST(MarketplacePaths, OnlyIntegersBecomeIds) {
  const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
      {"12", 12},
      {" 12 ", 12},
      {"-3", -3},
      {"12.5", std::nullopt},
      {"12a", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {"../admin", std::nullopt},
      {"12/status", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, id] : cases) EXPECT_EQ(paths::parseId(text), id) << '"' << text << '"';
  // requireId is the throwing counterpart of parseId: it applies to text that must be an id, and
  // its second argument names that id. The query suffix makes "7?x=1" no integer, so it throws
  // instead of passing on the 7.
  EXPECT_THROW(paths::requireId("7?x=1", "offer id"), std::invalid_argument);
  EXPECT_EQ(paths::orderChild(paths::requireId("42", "order id"), "status"), "/orders/42/status");
  EXPECT_EQ(paths::offerChild(5, "buyer-respond"), "/marketplace/offers/5/buyer-respond");
  EXPECT_EQ(paths::sellerFulfillment(9), "/marketplace/sellers/9/fulfillment");
  // The blank in " 4" is gone from the route because the path is built from the parsed number, not
  // from the text. Dereferencing is fine here since parseId has a value for this text.
  EXPECT_EQ(paths::productRoute(*paths::parseId(" 4"), "edit"), "/marketplace/products/4/edit");
  EXPECT_EQ(paths::orderRoute(31), "/marketplace/orders/31");
}

// The case's "?" stands for a value that is absent or unreadable, and "" for a row that is not
// shown at all.
TEST(PriceOfferRecord, MissingOrNullMembersShowNothingAndPricesStayExact) {
  struct Case {
    json offer;
    std::string title, quantity, price, counter;
  };
  // Quantities keep the form they were sent in, so 2.0 stays "2.0", while prices are grouped in
  // thousands and rounded to cents. The text "0.105" has to give "0.11": the nearest double lies
  // just below 0.105, so a detour through binary would round down to 0.10.
  const Case cases[] = {
      {json::object(), "", "?", "?", ""},
      {{{"product_id", 4}, {"quantity", nullptr}, {"offered_price_per_unit", nullptr}}, "4", "?", "?", ""},
      {{{"product_id", "4"}, {"quantity", 2.0}, {"offered_price_per_unit", 1234.5}, {"counter_price_per_unit", 1500}},
       "4",
       "2.0",
       "1,234.5",
       "1,500"},
      // Text prices read as numbers; one that is no number shows "?".
      {{{"offered_price_per_unit", "0.105"}, {"counter_price_per_unit", "lots"}}, "", "?", "0.11", "?"},
      {{{"offered_price_per_unit", 1999999999999.99}}, "", "?", "1,999,999,999,999.99", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offer.dump());
    const auto o = PriceOffer::fromJson(c.offer);
    EXPECT_EQ(o.productIdText, c.title);
    EXPECT_EQ(o.quantityText.value_or("?"), c.quantity);
    EXPECT_EQ(offerPriceText(o.offeredPrice), c.price);
    // counterSent separates a counter that was not sent, which shows nothing, from one that was
    // sent but is no number. For "lots" the flag is true and the price empty, hence "?".
    EXPECT_EQ(o.counterSent ? offerPriceText(o.counterPrice) : "", c.counter);
  }
  // The message key is present with null even when no message was set. The extra parentheses keep
  // the preprocessor from splitting the braces at their commas. json compares 9 and 9.0 as equal,
  // so this check covers keys and values but not how the numbers are written.
  EXPECT_EQ((OfferChanges{.pricePerUnit = DecimalAmount::fromInteger(9), .quantity = 4}.toJson()),
            (json{{"offered_price_per_unit", 9.0}, {"quantity", 4.0}, {"message", nullptr}}));
  EXPECT_EQ(
      (OfferDraft{.quantity = 2, .message = "soon"}.toJson()),
      (json{{"product_id", nullptr}, {"offered_price_per_unit", nullptr}, {"quantity", 2.0}, {"message", "soon"}}));
}

// One price feeds two fields that fall back differently: priceText is what the page shows, and
// pricePerUnit is the exact amount for the cart, which may be absent altogether.
TEST(ProductDetailsRecord, MissingNullAndOddMembersKeepThePagesFallbacks) {
  struct Case {
    json product;
    std::string priceChip, minimum;
    std::optional<std::string> cartPrice, harvest;
    bool hasFarm;
    std::optional<std::int64_t> farmId, farmerId;
  };
  // A missing harvest_date gives no value but a null one gives an empty string, so the two must
  // not be merged. hasFarm follows the presence of a non-null farm_id, while farmId also needs it
  // to be an integer: "../admin" gives a farm without an id. For 1e300 the chip still shows a
  // text, but the cart gets no price.
  const Case cases[] = {
      {json::object(), "0.00", "1.0", "0", std::nullopt, false, std::nullopt, std::nullopt},
      {{{"price_per_unit", nullptr}, {"min_order_quantity", nullptr}, {"harvest_date", nullptr}, {"farm_id", nullptr}},
       "0.00",
       "1.0",
       "0",
       "",
       false,
       std::nullopt,
       std::nullopt},
      // A text price is no price (0 in the cart); one beyond the range none.
      {{{"price_per_unit", "1500"}, {"min_order_quantity", 5}, {"farm_id", "../admin"}, {"farmer_id", "12"}},
       "0.00",
       "5",
       "0",
       std::nullopt,
       true,
       std::nullopt,
       12},
      {{{"price_per_unit", 1e300}, {"farm_id", 5}, {"farmer_id", "seller-12"}},
       "1e+300",
       "1.0",
       std::nullopt,
       std::nullopt,
       true,
       5,
       std::nullopt},
      {{{"price_per_unit", 1500.1}, {"harvest_date", "2026-05-01"}},
       "1500.10",
       "1.0",
       "1500.1",
       "2026-05-01",
       false,
       std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product.dump());
    const auto d = ProductDetails::fromJson(c.product);
    EXPECT_EQ(d.priceText, c.priceChip);
    EXPECT_EQ(d.minimumText, c.minimum);
    // The conditional keeps "no price" apart from a price of zero; comparing texts directly would
    // dereference an empty optional in the 1e300 case.
    EXPECT_EQ(d.pricePerUnit ? std::optional(d.pricePerUnit->exactText()) : std::nullopt, c.cartPrice);
    EXPECT_EQ(d.harvestDate, c.harvest);
    EXPECT_EQ(d.hasFarm, c.hasFarm);
    EXPECT_EQ(d.farmId, c.farmId);
    EXPECT_EQ(d.farmerId, c.farmerId);
  }
}

TEST(OrderDetailsRecord, LinesAndContextKeepThePagesFallbacks) {
  // Of the three elements in items the bare string is dropped, so lines[1] below is the third
  // element as sent.
  const auto d = marketplace_orders::OrderDetails::fromJson(
      {{"id", 4},
       {"items", {{{"quantity", 2.0}, {"unit", "kg"}, {"unit_price", 150}}, "not a line", {{"total_price", "12.5"}}}},
       {"fulfillment_type", nullptr}});
  ASSERT_EQ(d.lines.size(), 2u);
  EXPECT_EQ(d.lines[0].name, "Product");
  EXPECT_EQ(d.lines[0].quantity, "2.0 kg × 150");
  // The total is read from total_price and is not worked out from 2.0 × 150, so a line without
  // that member shows "0.00" rather than 300.00.
  EXPECT_EQ(d.lines[0].total, "0.00");
  EXPECT_EQ(d.lines[1].total, "12.50");
  EXPECT_EQ(d.totalText, "0.00");
  EXPECT_EQ(d.fulfillmentType, "pickup");
  // A missing status stays empty, unlike the fulfilment type, whose null becomes "pickup".
  EXPECT_EQ(d.statusAsSent, "");
  using marketplace_orders::OrderContext;
  struct Case {
    json context;
    bool reorderable;
    std::optional<std::string> prompt;
    std::optional<std::int64_t> room;
  };
  // Reordering needs a non-empty items list. A null crm_prompt means no prompt, an empty object
  // still prompts with the word "buyer", and a buyer_name replaces that word. A room id may come
  // as a number or as integer text, so "45" gives 45 and "../settings" gives none.
  const Case cases[] = {
      {"not an object", false, std::nullopt, std::nullopt},
      {{{"reorder", {{"items", json::array()}}}, {"crm_prompt", nullptr}, {"chat_room_id", "../settings"}},
       false,
       std::nullopt,
       std::nullopt},
      {{{"reorder", {{"items", {1}}}}, {"crm_prompt", json::object()}, {"chat_room_id", 44}}, true, "buyer", 44},
      {{{"crm_prompt", {{"buyer_name", "Ann"}}}, {"chat_room_id", "45"}}, false, "Ann", 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.context.dump());
    const auto context = OrderContext::fromJson(c.context);
    EXPECT_EQ(context.reorderable, c.reorderable);
    EXPECT_EQ(context.crmPromptFor, c.prompt);
    EXPECT_EQ(context.chatRoomId, c.room);
  }
}

TEST(PickupOptionsRecord, KeepsTheObjectsOfTheListAsSentAndFindsAPointById) {
  // The stray string is dropped but the object without an id is kept, which leaves two locations.
  // The numeric address 12 is read as the text "12" instead of being refused.
  const auto options = PickupOptions::fromJson(
      {{"locations", json::array({{{"id", 4}, {"label", "Gate"}, {"address", 12}}, "stray", {{"label", "No id"}}})},
       {"message", "Some lines ship from elsewhere"}});
  ASSERT_EQ(options.locations.size(), 2u);
  EXPECT_EQ(options.locations[0].address, "12");
  EXPECT_EQ(options.locations[1].id, std::nullopt);
  EXPECT_EQ(options.message, "Some lines ship from elsewhere");
  // location returns a pointer that is null for an unknown id, so this has to be an ASSERT: the
  // next line dereferences the result.
  ASSERT_NE(options.location(4), nullptr);
  EXPECT_EQ(options.location(4)->label, "Gate");
  EXPECT_EQ(options.location(5), nullptr);
  // None of these answers throws. They are a list in place of the object, a locations member that
  // is an object instead of a list, and a null message without locations; they all read as no
  // locations and no message.
  for (const json& answer : {json::array(), json{{"locations", {{"id", 1}}}}, json{{"message", nullptr}}}) {
    const auto none = PickupOptions::fromJson(answer);
    EXPECT_TRUE(none.locations.empty()) << answer;
    EXPECT_EQ(none.message, std::nullopt) << answer;
  }
}

// A product is available when its status is active, missing or null and its stock is above zero. A
// fraction such as 0.5 is enough, and a missing quantity counts as no stock.
TEST(ProductRecord, AvailabilityNeedsAnActiveStatusAndStock) {
  const std::pair<json, bool> cases[] = {
      {{{"quantity_available", 3}}, true},  // a missing status counts as active
      {{{"status", nullptr}, {"quantity_available", 3}}, true},
      {{{"status", "active"}, {"quantity_available", 0.5}}, true},
      {{{"status", "active"}, {"quantity_available", 0}}, false},
      {{{"status", "active"}}, false},
      {{{"status", "pending"}, {"quantity_available", 3}}, false},
      {{{"status", "inactive"}, {"quantity_available", 3}}, false},
      {{{"status", "sold_out"}, {"quantity_available", 3}}, false},
      {{{"status", "draft"}, {"quantity_available", 3}}, false},
  };
  for (const auto& [record, available] : cases) {
    // The rule can be asked of the raw JSON or of the parsed product. Both are checked against the
    // same table so that the two answers cannot drift apart.
    EXPECT_EQ(Product::isAvailable(record), available) << record;
    EXPECT_EQ(Product::fromJson(record).available(), available) << record;
  }
}

TEST(ProductRecord, ReadsItsMembersAndKeepsNumbersAsSent) {
  const auto p = Product::fromJson({{"id", 4},
                                    {"name", "Eggs"},
                                    {"price_per_unit", 1500.0},
                                    {"quantity_available", 1500},
                                    {"organic_certified", "true"},
                                    {"is_featured", true},
                                    {"farmer_id", 8}});
  EXPECT_EQ(p.id, 4);
  // The texts keep the number's JSON form: 1500.0 was sent as a float and keeps its ".0", and the
  // integer 1500 has none.
  EXPECT_EQ(p.priceText, "1500.0");
  EXPECT_EQ(p.quantityText, "1500");
  EXPECT_EQ(p.minOrderQuantity, 1);
  EXPECT_FALSE(p.organicCertified);  // the JSON true only
  EXPECT_TRUE(p.isFeatured);
  EXPECT_EQ(p.farmerId, 8);
  EXPECT_FALSE(Product::fromJson({{"id", nullptr}}).id);  // a listing kept on this device
  // A null id is accepted and read as no id, but an id of the wrong kind is an error: integer text
  // is not converted here, and 4.5 is not truncated to 4.
  EXPECT_THROW(Product::fromJson({{"id", "4"}}), platform::JsonFieldError);
  EXPECT_THROW(Product::fromJson({{"id", 4.5}}), platform::JsonFieldError);
  EXPECT_THROW(Product::fromJson(json::array()), platform::JsonFieldError);
}

TEST(ProductRecord, CreateLeavesOutWhatWasNotChosenAndEditSendsEveryKey) {
  ListingForm form{
      .name = "Eggs", .pricePerUnit = DecimalAmount::fromInteger(1500), .quantityAvailable = 30, .unit = "tray"};
  // The comparison is on dumped text, so it also fixes the key order and the ".0" of the amounts.
  // The keys are not alphabetical, so the body must keep insertion order, which a plain
  // nlohmann::json object does not.
  EXPECT_EQ(form.createBody().dump(),
            R"({"name":"Eggs","description":null,"price_per_unit":1500.0,"quantity_available":30.0,"unit":"tray",)"
            R"("min_order_quantity":1.0})");
  // An edit sends null and an empty list for the farm and pickup points, so clearing them in the
  // form reaches the back end. On creation the same unset values leave their keys out.
  EXPECT_EQ(form.editBody().dump(),
            R"({"name":"Eggs","description":null,"price_per_unit":1500.0,"quantity_available":30.0,"unit":"tray",)"
            R"("min_order_quantity":1.0,"farm_id":null,"pickup_location_ids":[]})");
  form.description = "Fresh";
  form.farmId = 3;
  form.pickupLocationIds = {5, 6};
  EXPECT_EQ(form.createBody().dump(),
            R"({"name":"Eggs","description":"Fresh","price_per_unit":1500.0,"quantity_available":30.0,"unit":"tray",)"
            R"("min_order_quantity":1.0,"farm_id":3,"pickup_location_ids":[5,6]})");
  EXPECT_EQ(stockBody(12).dump(), R"({"quantity_available":12.0})");
  // Deactivating changes the status alone. By the availability rule above, "inactive" makes a
  // product unavailable whatever its stock.
  EXPECT_EQ(deactivateBody().dump(), R"({"status":"inactive"})");
}

TEST(OrderRecord, ReadsWithTheReadersFallbacks) {
  // The id is the one member an order cannot do without. The title falls back to it when there is
  // no order number, and an order without a payment status awaits payment even though its total
  // reads as zero.
  const auto bare = Order::fromJson({{"id", 31}});
  EXPECT_EQ(bare.title(), "Order #31");
  EXPECT_FALSE(bare.status);
  EXPECT_EQ(bare.currency, "MWK");
  EXPECT_EQ(bare.fulfillmentType, "pickup");
  EXPECT_EQ(bare.buyerName, "Buyer");
  EXPECT_TRUE(bare.totalAmount.isZero());
  EXPECT_TRUE(bare.awaitsPayment());

  const auto o = Order::fromJson({{"id", 31},
                                  {"order_number", 1007},
                                  {"status", "Shipped"},
                                  {"payment_status", "partial"},
                                  {"total_amount", 1500.0},
                                  {"amount_paid", 500},
                                  {"items", {{{"product_id", 4}, {"quantity", 2}, {"unit_price", 750.0}}, 7}}});
  EXPECT_EQ(o.title(), "Order #1007");
  // The status is lowercased while reading, so later comparisons can use lowercase names. isFinal
  // ignores case by itself, as "Delivered" below shows.
  EXPECT_EQ(o.status, "shipped");
  EXPECT_FALSE(order_status::isFinal(*o.status));
  EXPECT_TRUE(order_status::isFinal("Delivered"));
  EXPECT_TRUE(o.awaitsPayment());  // partial still owes
  // The balance is the total less what was paid: 1500 − 500 = 1000.
  EXPECT_EQ(o.balanceDue(), DecimalAmount::fromInteger(1000));
  EXPECT_THROW(Order::fromJson({{"id", 31}, {"total_amount", 1e37}}), platform::JsonFieldError);  // a bad answer
  EXPECT_EQ(o.totalAmountText, "1500.0");
  ASSERT_EQ(o.items.size(), 1u);  // the element that is no object is left out
  EXPECT_EQ(o.items[0].productName, "Product");
  EXPECT_EQ(o.items[0].quantityText, "2");
  EXPECT_THROW(Order::fromJson({{"id", "31"}}), platform::JsonFieldError);
  EXPECT_THROW(Order::fromJson({{"order_number", 5}}), platform::JsonFieldError);
}

TEST(OrderRecord, DeliveryFeePendingOnlyForTheJsonTrue) {
  const std::pair<json, bool> cases[] = {
      {true, true}, {false, false}, {"true", false}, {1, false}, {nullptr, false},
  };
  // The flag must be the JSON value true; "true" and 1 read as false rather than being converted,
  // and none of them throws.
  for (const auto& [value, pending] : cases)
    EXPECT_EQ(Order::fromJson({{"id", 1}, {"delivery_fee_pending", value}}).deliveryFeePending, pending) << value;
}

TEST(OrderRecord, CreationBodyKeepsItsKeysAndNullsBlanks) {
  // A phone of nothing but blanks and notes that were never set both go out as null, with their
  // keys kept. The quantity 2 is written as 2.0.
  OrderDraft draft{.sellerId = 8,
                   .shippingAddress = "Market: Stall 4",
                   .shippingPhone = "  ",
                   .fulfillmentType = "pickup",
                   .pickupLocationId = 5,
                   .items = {{4, "Eggs", 2, DecimalAmount::fromInteger(1500), "tray"}}};
  EXPECT_EQ(draft.toJson().dump(),
            R"({"seller_id":8,"shipping_address":"Market: Stall 4","shipping_phone":null,"notes":null,)"
            R"("fulfillment_type":"pickup","pickup_location_id":5,"items":[{"product_id":4,"product_name":"Eggs",)"
            R"("quantity":2.0,"unit_price":1500.0,"unit":"tray"}]})");
  // The draft still holds pickup point 5 here. Switching to delivery must leave its key out of the
  // body, so nobody has to clear the field first.
  draft.fulfillmentType = "delivery";
  draft.notes = "Gate 2";
  const auto body = draft.toJson();
  EXPECT_FALSE(body.contains("pickup_location_id"));
  EXPECT_EQ(body["notes"], "Gate 2");
}

TEST(OrderRecord, SettlementStatusAndOptionalKeys) {
  struct Case {
    const char *amount, *balance;
    const char* status;
  };
  // A payment settles the order once it is within 0.01 of the balance. 1499.99 against 1500 leaves
  // 0.01 and is "paid", 1499.98 leaves 0.02 and is "partial", and an overpayment is "paid" as
  // well.
  const Case cases[] = {{"500", "1500", "partial"},
                        {"1499.99", "1500", "paid"},
                        {"1499.98", "1500", "partial"},
                        {"2000", "1500", "paid"}};
  for (const auto& c : cases)
    EXPECT_EQ((Settlement{.amount = *DecimalAmount::parse(c.amount), .balanceDue = *DecimalAmount::parse(c.balance)}
                   .resultingStatus()),
              c.status)
        << c.amount;
  const auto five = DecimalAmount::fromInteger(5), fiveHundred = DecimalAmount::fromInteger(500);
  EXPECT_EQ((Settlement{.amount = fiveHundred,
                        .balanceDue = fiveHundred,
                        .paymentMethod = "mobile_money",
                        .paymentReference = "TX1"})
                .toJson()
                .dump(),
            R"({"amount":500.0,"payment_status":"paid","payment_method":"mobile_money","payment_reference":"TX1"})");
  // toJson validates before it writes: a zero amount is refused, and so is a payment method it
  // does not know. In the second case the amount covers the balance, so "card" is what makes it
  // throw.
  EXPECT_THROW((Settlement{.amount = DecimalAmount(), .balanceDue = five}.toJson()), std::invalid_argument);
  EXPECT_THROW((Settlement{.amount = five, .balanceDue = five, .paymentMethod = "card"}.toJson()),
               std::invalid_argument);
}

}  // namespace
}  // namespace hub::marketplace
