// The sales and other record forms against the fake back end.

#include "engine/async/main_loop.h"
#include "features/engagement/data/engagement_service.h"
#include "feed_lot_test_support.h"

namespace hub::farm_records::records_test {
namespace {

using namespace engine;

// Both forms and the service post to this one path. It is written in full because the fake back
// end's handlers and its request list go by the whole path.
const std::string kSales = "/api/v1/engagement/farms/5/sales-records";

// Three presses on one page: no product (no request), a 500 (one request), a 201 (two requests).
// The counts are running totals of one harness, so each step builds on those before it.
TEST(SalesRecordForm, RequiresTheProductSendsOneRecordPerPressAndShowsAFailure) {
  testsupport::AppHarness app("farmer");
  // The reply is held back for 300 ms so that there is a time with the sale on its way, in which
  // the button can be seen disabled.
  app.server.on("POST", kSales, [](const RecordedRequest&) {
    return Reply::json({{"detail", "down"}}, 500).after(std::chrono::milliseconds(300));
  });
  app.go("/farms/5/sales/new");
  app.waitForText("Sales record");
  app.tester.tap(byText("Save sale"));
  app.tester.pumpUntilSettled();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Product sold *")), "Required");
  EXPECT_TRUE(app.server.requestsTo("POST", kSales).empty());

  app.tester.enterText(byFieldLabel("Product sold *"), " Eggs ");
  app.tester.enterText(byFieldLabel("Quantity"), "2.5");
  app.tester.enterText(byFieldLabel("Amount (MWK)"), "1500");
  app.tester.tap(byText("Save sale"));
  app.tester.pump();
  EXPECT_FALSE(app.tester.isEnabled(byText("Save sale")));  // a second press cannot send a second sale
  app.tester.pumpUntil([&] { return app.tester.exists(byTextContaining("Error: ")); });
  ASSERT_EQ(app.server.requestsTo("POST", kSales).size(), 1u);
  // The form trims the product, sends the numbers as JSON numbers, fills in "kg" though the test
  // chose no unit, and leaves the empty buyer out of the body.
  const json sale = app.server.requestsTo("POST", kSales)[0].json();
  EXPECT_EQ(sale["product_name"], "Eggs");
  EXPECT_EQ(sale["quantity"], 2.5);
  EXPECT_EQ(sale["unit"], "kg");
  EXPECT_EQ(sale["amount_mwk"], 1500.0);
  EXPECT_FALSE(sale.contains("buyer_name"));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Product sold *")), " Eggs ");  // the input stays for another try

  // Takes the place of the failing handler. Nothing is typed again, so the second request also
  // shows that the form can be sent from the text it kept.
  app.server.onJson("POST", kSales, json::object(), 201);
  app.tester.tap(byText("Save sale"));
  app.waitForText("Sale recorded");
  EXPECT_EQ(app.server.requestsTo("POST", kSales).size(), 2u);
}

TEST(SalesRecordForm, AQuantityOrAmountThatIsNoNumberIsRefusedUnderItsField) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("POST", kSales, json::object(), 201);
  app.go("/farms/5/sales/new");
  app.waitForText("Sales record");
  app.tester.enterText(byFieldLabel("Product sold *"), "Eggs");
  // Quantity, amount, then the error expected under each; nullopt means no error. The rows share
  // one page, so a message must also go away again: the amount shows "Invalid amount" for "x" and
  // nothing for "" in the next row. An empty quantity is missing, an empty amount is allowed, and
  // "2,5" with a comma is not read as 2.5.
  const std::tuple<std::string, std::string, std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"abc", "x", "Invalid number", "Invalid amount"},
      {"", "", "Required", std::nullopt},
      {"-2", "-5", "Invalid number", "Invalid amount"},
      {"2,5", "1500", "Invalid number", std::nullopt},
  };
  for (const auto& [quantity, amount, quantityError, amountError] : cases) {
    app.tester.enterText(byFieldLabel("Quantity"), quantity);
    app.tester.enterText(byFieldLabel("Amount (MWK)"), amount);
    app.tester.tap(byText("Save sale"));
    app.tester.pumpUntilSettled();
    EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Quantity")), quantityError) << quantity;
    EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Amount (MWK)")), amountError) << amount;
  }
  EXPECT_TRUE(app.server.requestsTo("POST", kSales).empty());
  app.tester.enterText(byFieldLabel("Quantity"), "12");
  app.tester.enterText(byFieldLabel("Amount (MWK)"), "");
  app.tester.tap(byText("Save sale"));
  app.waitForText("Sale recorded");
  const json sale = app.server.requestsTo("POST", kSales).at(0).json();
  EXPECT_EQ(sale["quantity"], 12.0);
  EXPECT_FALSE(sale.contains("amount_mwk"));
}

// The note goes out as a sales record, with "Other" as its product and "note" as its unit, so a
// refused and a saved note are both counted on the sales path.
TEST(OtherRecordForm, RequiresNotesAndSavesThemAsANote) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("POST", kSales, {{"detail", "nope"}}, 422);
  app.go("/farms/5/other/new");
  app.waitForText("Other record");
  app.tester.enterText(byFieldLabel("Notes *"), "   ");
  app.tester.tap(byText("Save"));
  app.tester.pumpUntilSettled();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Notes *")), "Required");
  EXPECT_TRUE(app.server.requestsTo("POST", kSales).empty());
  app.tester.enterText(byFieldLabel("Notes *"), "Fence mended");
  app.tester.tap(byText("Save"));
  app.tester.pumpUntil([&] { return app.tester.exists(byTextContaining("Error: ")); });
  app.server.onJson("POST", kSales, json::object(), 201);
  app.tester.tap(byText("Save"));
  app.waitForText("Saved");
  ASSERT_EQ(app.server.requestsTo("POST", kSales).size(), 2u);
  // Entry 0 is the attempt answered with 422, entry 1 the one that was saved.
  const json note = app.server.requestsTo("POST", kSales)[1].json();
  EXPECT_EQ(note["product_name"], "Other");
  EXPECT_EQ(note["unit"], "note");
  EXPECT_EQ(note["notes"], "Fence mended");
}

TEST(SalesRecordService, OnlyAWholeFarmIdGoesIntoThePath) {
  testsupport::AppHarness app("farmer");
  const auto service = app.container().read(engagement::engagementServiceProvider);
  // Pasted into the path, the first id would lead out of the farm's own; 5.5 and null are no whole
  // numbers either. Each call must end in invalid_argument.
  for (const json& farmId : {json("5/../../admin"), json(5.5), json(nullptr)})
    EXPECT_THROW(engine::runUntilComplete(service->createSalesRecord({{"farm_id", farmId}})), std::invalid_argument)
        << farmId;
  // Looks at every request rather than at kSales, since a POST with a bad id would have gone to
  // another path.
  for (const auto& request : app.server.requests()) EXPECT_NE(request.method, "POST") << request.path;
  app.server.onJson("POST", kSales, json::object(), 201);
  engine::runUntilComplete(service->createSalesRecord({{"farm_id", 5}, {"product_name", "Eggs"}}));
  EXPECT_EQ(app.server.requestsTo("POST", kSales).at(0).json()["product_name"], "Eggs");
}

}  // namespace
}  // namespace hub::farm_records::records_test
