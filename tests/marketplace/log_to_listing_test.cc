// The draft listing made from a saved daily log: only what was typed is sent,
// beside the log's id (the egg form's tests cover the rest of the dialog).

#include <gtest/gtest.h>

#include "features/seller_tools/presentation/widgets/log_to_list_dialog.h"
#include "platform/routing/ui/router_view.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;
using seller_tools::showLogToListDialog;

// A page standing in for the saved log's form.
class SavedLogPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

class SavedLogPageState final : public engine::State<SavedLogPage> {
  engine::Task<void> offer() { co_await showLogToListDialog(*this, 91); }
  engine::Node build(engine::BuildContext&) override {
    return engine::Scaffold(
        {.body = engine::FilledButton({.onPressed = [this] { engine::detach(offer()); }, .label = "Saved"})});
  }
};

std::unique_ptr<engine::StateBase> SavedLogPage::createState() const { return std::make_unique<SavedLogPageState>(); }

TEST(LogToListing, OnlyTheTypedFieldsAreSentBesideTheLog) {
  struct Case {
    std::string price;
    json body;
  };
  const Case cases[] = {{"", {{"log_id", 91}}}, {"120", {{"log_id", 91}, {"price_per_unit", 120.0}}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.price);
    testsupport::AppHarness app("farmer");
    app.server.onJson("POST", "/api/v1/marketplace/products/draft-from-log", {{"name", "Eggs"}}, 201);
    app.showRoutes({platform::route("/log",
                                    [](engine::BuildContext&, const platform::RouteState&) {
                                      return engine::Node(engine::make<SavedLogPage>());
                                    }),
                    platform::route("/marketplace",
                                    [](engine::BuildContext&, const platform::RouteState&) {
                                      return engine::Node(engine::Text("Catalogue"));
                                    })},
                   "/log");
    app.tester.tap(byText("Saved"));
    app.waitFor("List on marketplace?");
    if (!k.price.empty()) app.tester.enterText(byFieldLabel("Price per unit (MWK)"), k.price);
    app.tester.tap(byText("Create listing"));
    app.waitFor("Catalogue");
    const auto posts = app.sent("POST", "/marketplace/products/draft-from-log");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json(), k.body);
    // The catalogue is pushed over the caller, which stays beneath it.
    EXPECT_EQ(app.router().stack().size(), 2u);
  }
}

// A typed number that cannot be read is refused under its field, the dialog
// stays open and nothing is sent; once mended the body goes in its order.
TEST(LogToListing, AnUnreadableNumberIsRefusedUnderItsFieldAndNothingIsSent) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("POST", "/api/v1/marketplace/products/draft-from-log", {{"name", "Eggs"}}, 201);
  app.showRoutes(
      {platform::route("/log", [](engine::BuildContext&,
                                  const platform::RouteState&) { return engine::Node(engine::make<SavedLogPage>()); }),
       platform::route(
           "/marketplace",
           [](engine::BuildContext&, const platform::RouteState&) { return engine::Node(engine::Text("Catalogue")); })},
      "/log");
  app.tester.tap(byText("Saved"));
  app.waitFor("List on marketplace?");
  app.tester.enterText(byFieldLabel("Listing name"), "Eggs");
  app.tester.enterText(byFieldLabel("Quantity"), "3o");
  app.tester.enterText(byFieldLabel("Price per unit (MWK)"), "abc");
  app.tester.tap(byText("Create listing"));
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("Not a number: \"3o\"")));
  EXPECT_TRUE(app.tester.exists(byText("Not a number: \"abc\"")));
  EXPECT_TRUE(app.tester.exists(byText("List on marketplace?")));
  EXPECT_EQ(app.requestsTo("POST", "/marketplace/products/draft-from-log"), 0u);

  app.tester.enterText(byFieldLabel("Quantity"), "30");
  app.tester.enterText(byFieldLabel("Price per unit (MWK)"), "120");
  app.tester.tap(byText("Create listing"));
  app.waitFor("Catalogue");
  const auto posts = app.sent("POST", "/marketplace/products/draft-from-log");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, R"({"log_id":91,"name":"Eggs","quantity":30.0,"price_per_unit":120.0})");
}

}  // namespace
}  // namespace hub::marketplace
