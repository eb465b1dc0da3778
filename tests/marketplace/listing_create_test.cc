// Listing a new product against the fake back end: the body as typed, the
// farm chosen by itself, images attached in order and never a second
// listing (also after a lost answer, and in the next run of the app), a save
// that outlives the form, and the offline save that the next sync posts.

#include <gtest/gtest.h>

#include "core/offline/local_owner.h"
#include "core/offline/sync_providers.h"
#include "engine/async/main_loop.h"
#include "features/seller_tools/presentation/pages/create_product_page.h"
#include "features/seller_tools/presentation/providers/listing_submission_provider.h"
#include "tests/farms/farm_test_support.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;
using platform::connectivity::LinkKind;
using seller_tools::kPickupLocationsAfterSync;
using seller_tools::kSavedLocally;
using seller_tools::kSubmittedForApproval;
using testing::MarketplaceBackend;
using testsupport::Reply;

struct CreateApp {
  explicit CreateApp(std::vector<json> farms = {}, bool restarted = false)
      : app("farmer", {.localDatabase = true, .reopenLocalDatabase = restarted, .syncOnlyWhenAsked = true}),
        backend(app) {
    backend.signInAs(12, "farmer");
    backend.farms = std::move(farms);
  }
  void open() {
    app.go("/marketplace/products/new");
    app.settle();
  }
  void fill(const std::string& name = "Tray of eggs") {
    app.tester.enterText(byFieldLabel("Product Name *"), name);
    app.tester.enterText(byFieldLabel("Price per Unit *"), "1500");
    app.tester.enterText(byFieldLabel("Unit (kg, ton, etc.) *"), "tray");
    app.tester.enterText(byFieldLabel("Quantity Available *"), "40");
  }
  void pick(const std::string& button) {
    app.tester.tap(byText(button));
    app.settle();
    app.tester.tap(byText("Choose from Gallery"));
    app.settle();
  }
  // A primary image and `secondaries` secondary ones, as picked files.
  void addImages(bool primary, int secondaries) {
    const auto dir = farms_test::scratchFolder("images");
    for (int i = 0; i < (primary ? 1 : 0) + secondaries; ++i)
      files.picks.push_back(farms_test::writeFile(dir, "p" + std::to_string(i) + ".png", farms_test::pngBytes()));
    if (primary) pick("Tap to add primary image");
    for (int i = 0; i < secondaries; ++i) pick("Add");
  }
  std::vector<int> attachedOrders(std::int64_t id) {
    std::vector<int> orders;
    for (const auto& image : backend.productImages[id]) orders.push_back(image["display_order"].get<int>());
    return orders;
  }
  // The forms whose save the app still holds.
  size_t heldSubmissions() {
    size_t held = 0;
    for (const auto* provider : app.container().liveProviders())
      held += provider->origin() == &seller_tools::listingSubmissionProvider;
    return held;
  }
  testsupport::AppHarness app;
  MarketplaceBackend backend;
  farms_test::FileSelector files;
};

json farm(std::int64_t id, std::string name) { return {{"id", id}, {"name", name}, {"location", "Zomba"}}; }

TEST(CreateListing, OneFarmIsChosenByItselfTwoAreNot) {
  {
    CreateApp c(std::vector<json>{farm(4, "Hill Farm")});
    c.open();
    c.fill();
    c.app.tester.tap(byText("List Product").last());
    c.app.waitFor(kSubmittedForApproval);
    EXPECT_EQ(c.app.sent("POST", "/marketplace/products").at(0).json()["farm_id"], 4);
  }
  {
    CreateApp c(std::vector<json>{farm(4, "Hill Farm"), farm(5, "Lake Farm")});
    c.open();
    c.fill();
    c.app.tester.tap(byText("List Product").last());
    c.app.waitFor(kSubmittedForApproval);
    EXPECT_FALSE(c.app.sent("POST", "/marketplace/products").at(0).json().contains("farm_id"));
  }
}

TEST(CreateListing, TheBodyIsSentAsTypedWithOptionalKeysLeftOut) {
  CreateApp c;
  c.open();
  c.app.tester.tap(byText("List Product").last());
  c.app.settle();
  EXPECT_EQ(c.app.tester.errorTextOf(byFieldLabel("Product Name *")), "Please enter product name");
  EXPECT_EQ(c.app.tester.errorTextOf(byFieldLabel("Price per Unit *")), "Please enter price");
  EXPECT_TRUE(c.app.sent("POST", "/marketplace/products").empty());

  c.fill("   ");
  c.app.tester.tap(byText("List Product").last());
  c.app.waitFor(kSubmittedForApproval);
  auto posts = c.app.sent("POST", "/marketplace/products");
  ASSERT_EQ(posts.size(), 1u);
  // The keys in the listing's own order.
  EXPECT_EQ(posts[0].body,
            R"({"name":"   ","description":null,"price_per_unit":1500.0,"quantity_available":40.0,"unit":"tray",)"
            R"("min_order_quantity":1.0})");
  EXPECT_TRUE(c.app.sql("SELECT id FROM products").empty());
}

// A price, quantity or minimum order of 0 or below is refused under its
// field, with or without a connection: nothing is sent, nothing kept.
TEST(CreateListing, NumbersOfZeroOrBelowAreRefusedUnderTheirFieldsOnlineAndOffline) {
  struct Case {
    std::string field, typed, message;
  };
  const Case cases[] = {{"Price per Unit *", "0", "Enter a price above 0"},
                        {"Price per Unit *", "-5", "Enter a price above 0"},
                        {"Quantity Available *", "0", "Enter a quantity above 0"},
                        {"Min Order Qty *", "-1", "Enter a minimum order above 0"},
                        {"Min Order Qty *", "0.0", "Enter a minimum order above 0"}};
  for (const bool online : {true, false}) {
    for (const auto& k : cases) {
      SCOPED_TRACE(k.field + " " + k.typed + (online ? " online" : " offline"));
      CreateApp c;
      if (!online) c.app.network().current = LinkKind::none;
      c.open();
      c.fill();
      c.app.tester.enterText(byFieldLabel(k.field), k.typed);
      c.app.tester.tap(byText("List Product").last());
      c.app.settle();
      EXPECT_EQ(c.app.tester.errorTextOf(byFieldLabel(k.field)), k.message);
      EXPECT_TRUE(c.app.sent("POST", "/marketplace/products").empty());
      EXPECT_TRUE(c.app.sql("SELECT id FROM products").empty());
    }
  }
}

// A picked file that is not an image is refused with the check's reason.
TEST(CreateListing, AFileThatIsNoImageSaysWhy) {
  CreateApp c;
  c.open();
  const auto dir = farms_test::scratchFolder("images");
  c.files.picks.push_back(farms_test::writeFile(dir, "notes.png", "plain text"));
  c.files.picks.push_back(farms_test::writeFile(dir, "p.png", farms_test::pngBytes()));
  c.pick("Tap to add primary image");
  c.pick("Add");
  // The good image's upload holds the form open while the message shows.
  c.backend.uploadAnswer = [](const testsupport::RecordedRequest&) {
    return Reply::json({{"url", "/media/p.png"}}).after(std::chrono::milliseconds(500));
  };
  c.fill();
  c.app.tester.tap(byText("List Product").last());
  c.app.waitFor("Error uploading image: The selected file is not an image (JPEG, PNG, WebP, GIF or BMP).");
  c.app.waitFor(kSubmittedForApproval);
  EXPECT_EQ(c.app.requestsTo("POST", "/upload/image"), 1u);  // the good one only
}

TEST(CreateListing, APriceTooLargeToHoldIsRefusedAtItsField) {
  for (const std::string& typed : {std::string("1e37"), std::string(38, '9')}) {
    SCOPED_TRACE(typed);
    CreateApp c;
    c.open();
    c.fill();
    c.app.tester.enterText(byFieldLabel("Price per Unit *"), typed);
    c.app.tester.tap(byText("List Product").last());
    c.app.settle();
    EXPECT_EQ(c.app.tester.errorTextOf(byFieldLabel("Price per Unit *")), "Amount is too large");
    EXPECT_TRUE(c.app.sent("POST", "/marketplace/products").empty());
  }
}

TEST(CreateListing, ImagesAreAttachedInOrderCountingOnlyAttachedOnes) {
  struct Case {
    bool primary;
    int secondaries;
    int failedUploads;
    std::vector<int> orders;
    std::string firstType;
  };
  const Case cases[] = {{true, 2, 1, {0, 1}, "secondary"}, {true, 3, 0, {0, 1, 2, 3}, "primary"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.secondaries);
    CreateApp c;
    c.backend.failUploads = k.failedUploads;
    c.open();
    c.fill();
    c.addImages(k.primary, k.secondaries);
    c.app.tester.tap(byText("List Product").last());
    c.app.waitFor(kSubmittedForApproval);
    const std::int64_t id = c.backend.products.back()["id"];
    EXPECT_EQ(c.attachedOrders(id), k.orders);
    EXPECT_EQ(c.backend.productImages[id].at(0)["image_type"], k.firstType);
  }
}

TEST(CreateListing, AFailedAttachIsRetriedWithoutASecondListing) {
  CreateApp c;
  c.backend.failAttaches = 1;
  c.open();
  c.fill();
  c.addImages(true, 1);
  c.app.tester.tap(byText("List Product").last());
  c.app.waitFor("Retry images");
  EXPECT_TRUE(c.app.tester.exists(engine::byTextContaining("Error: POST /marketplace/products/100/images")));
  c.app.tester.tap(byText("Retry images"));
  c.app.waitFor(kSubmittedForApproval);
  EXPECT_EQ(c.app.sent("POST", "/marketplace/products").size(), 1u);
  EXPECT_EQ(c.app.sent("POST", "/upload/image").size(), 2u);  // the uploaded primary is not sent again
  EXPECT_EQ(c.attachedOrders(c.backend.products.back()["id"]), (std::vector<int>{0, 1}));
}

constexpr const char* kProducts = "/api/v1/marketplace/products";

// The server stores the listing and the connection closes before its
// answer: the seller's own listings are looked up, the one found gets the
// images, and no second listing is posted.
TEST(CreateListing, AListingWhoseAnswerWasLostIsFoundNotPostedAgain) {
  CreateApp c;
  c.app.server.loseAnswers("POST", kProducts, 1);
  c.open();
  c.fill();
  c.addImages(true, 1);
  c.app.tester.tap(byText("List Product").last());
  c.app.waitFor(kSubmittedForApproval);
  ASSERT_EQ(c.backend.products.size(), 1u);
  EXPECT_EQ(c.app.sent("POST", "/marketplace/products").size(), 1u);
  EXPECT_EQ(c.attachedOrders(c.backend.products[0]["id"]), (std::vector<int>{0, 1}));
  EXPECT_TRUE(c.app.sql("SELECT * FROM online_create_attempts").empty());
}

// The answer is lost and the seller's listings cannot be read: the form
// says the listing may be saved and posts nothing more. The next run of the
// app, over the same database, finds that listing for the same form.
TEST(CreateListing, AnUncheckedLostListingWaitsAndTheNextRunFindsIt) {
  std::vector<json> products;
  {
    CreateApp c;
    c.app.server.loseAnswers("POST", kProducts, 1);
    c.backend.productsAnswer = json{{"items", nullptr}};
    c.open();
    c.fill();
    c.app.tester.tap(byText("List Product").last());
    c.app.waitForContaining("This may already have been saved");
    c.app.tester.tap(byText("List Product").last());
    c.app.waitForRequests("GET", "/marketplace/products", 2);
    EXPECT_EQ(c.app.sent("POST", "/marketplace/products").size(), 1u);
    EXPECT_TRUE(c.app.tester.isEnabled(byFieldLabel("Product Name *")));
    products = c.backend.products;
  }
  CreateApp c({}, true);
  c.backend.products = products;
  c.open();
  c.fill();
  c.addImages(true, 0);
  c.app.tester.tap(byText("List Product").last());
  c.app.waitFor(kSubmittedForApproval);
  EXPECT_EQ(c.app.sent("POST", "/marketplace/products").size(), 0u);
  ASSERT_EQ(c.backend.products.size(), 1u);
  EXPECT_EQ(c.attachedOrders(c.backend.products[0]["id"]), (std::vector<int>{0}));
}

// The seller leaves the form while the first image uploads: the save goes
// on without it and the listing gets every image; its state goes when it ends.
TEST(CreateListing, LeavingTheFormWhileImagesUploadChangesNothing) {
  CreateApp c;
  int uploads = 0;
  c.backend.uploadAnswer = [&](const testsupport::RecordedRequest&) {
    ++uploads;
    return Reply::json({{"url", "/media/slow" + std::to_string(uploads) + ".png"}})
        .after(std::chrono::milliseconds(300));
  };
  c.open();
  c.fill();
  c.addImages(true, 1);
  c.app.tester.tap(byText("List Product").last());
  c.app.waitForRequests("POST", "/upload/image");
  c.app.router().go("/marketplace");
  c.app.settle();
  EXPECT_EQ(c.heldSubmissions(), 1u);
  c.app.waitUntil(
      [&] { return !c.backend.products.empty() && c.backend.productImages[c.backend.products[0]["id"]].size() == 2; });
  EXPECT_EQ(c.attachedOrders(c.backend.products[0]["id"]), (std::vector<int>{0, 1}));
  EXPECT_EQ(c.backend.products.size(), 1u);
  c.app.settle();
  EXPECT_EQ(c.heldSubmissions(), 0u);
}

// A form that is gone, unsaved, saved or failed, leaves no save state behind:
// opening the form again and again does not grow the app.
TEST(CreateListing, AFormThatIsGoneLeavesNoSaveState) {
  for (const char* ending : {"left unsaved", "saved", "failed"}) {
    SCOPED_TRACE(ending);
    CreateApp c;
    const std::string how = ending;
    for (int round = 0; round < 2; ++round) {
      c.open();
      EXPECT_EQ(c.heldSubmissions(), 1u);
      if (how != "left unsaved") {
        c.fill("Tray " + std::to_string(round));
        if (how == "failed") {
          c.backend.failAttaches = 1;
          c.addImages(true, 0);
        }
        c.app.tester.tap(byText("List Product").last());
        if (how == "failed")
          c.app.waitFor("Retry images");
        else  // the form goes by itself (the last round's message may still show)
          c.app.waitUntil([&] { return c.app.router().location() == "/marketplace?my_products=true"; });
      }
      c.app.router().go("/marketplace");
      c.app.settle();
      EXPECT_EQ(c.heldSubmissions(), 0u);
    }
  }
}

// The uploads' file names, in the order they were sent.
std::vector<std::string> uploadedNames(testsupport::AppHarness& app) {
  std::vector<std::string> names;
  for (const auto& r : app.sent("POST", "/upload/image"))
    for (const char* name : {"p0.png", "p1.png", "p2.png", "p3.png"})
      if (r.body.find(std::string("filename=\"") + name) != std::string::npos) names.push_back(name);
  return names;
}

TEST(CreateListing, ImagesChangedAfterAFailedAttachAreTheOnesTheRetrySends) {
  CreateApp c;
  c.backend.failAttaches = 1;
  c.open();
  c.fill();
  c.addImages(true, 1);  // p0.png primary, p1.png secondary
  c.app.tester.tap(byText("List Product").last());
  c.app.waitFor("Retry images");
  // What was posted cannot change any more; the images can.
  EXPECT_FALSE(c.app.tester.isEnabled(byFieldLabel("Product Name *")));
  c.app.tester.tap(engine::byTooltip("Remove image"));
  c.app.settle();
  c.files.picks.push_back(farms_test::writeFile(farms_test::scratchFolder("images"), "p2.png", farms_test::pngBytes()));
  c.pick("Add");
  c.app.tester.tap(byText("Retry images"));
  c.app.waitFor(kSubmittedForApproval);
  EXPECT_EQ(uploadedNames(c.app), (std::vector<std::string>{"p0.png", "p2.png"}));
  const std::int64_t id = c.backend.products.back()["id"];
  EXPECT_EQ(c.attachedOrders(id), (std::vector<int>{0, 1}));
  EXPECT_EQ(c.backend.productImages[id].at(0)["image_type"], "primary");
  EXPECT_EQ(c.backend.productImages[id].at(1)["image_type"], "secondary");
  EXPECT_EQ(c.app.sent("POST", "/marketplace/products").size(), 1u);
}

TEST(CreateListing, OfflineTheListingIsKeptAndTheNextSyncPostsItOnce) {
  CreateApp c;
  c.backend.pickupLocations = {{{"id", 31}, {"label", "Gate"}, {"address", "Main road"}}};
  c.app.network().current = LinkKind::none;
  c.open();
  c.app.waitFor("Gate");  // chosen by itself once listed
  c.fill();
  c.app.tester.tap(byText("List Product").last());
  c.app.waitFor(std::string(kSavedLocally) + kPickupLocationsAfterSync);
  EXPECT_TRUE(c.app.sent("POST", "/marketplace/products").empty());
  auto rows = c.app.sql("SELECT name, status, sync_status, local_version FROM products");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["name"], "Tray of eggs");
  EXPECT_EQ(rows[0]["status"], "draft");
  EXPECT_EQ(rows[0]["sync_status"], "pending");
  EXPECT_EQ(rows[0]["local_version"], 1);

  c.app.network().current = LinkKind::wifi;
  auto* sync = c.app.container().read(offline::syncServiceProvider).get();
  engine::runUntilComplete(sync->syncAll(offline::SyncScope::pushOnly));
  engine::runUntilComplete(sync->syncAll(offline::SyncScope::pushOnly));
  EXPECT_EQ(c.app.sent("POST", "/marketplace/products").size(), 1u);
}

TEST(CreateListing, AListingKeptOfflineIsOnlyItsSellersOwn) {
  CreateApp c;
  c.app.network().current = LinkKind::none;
  c.open();
  c.fill("Duck eggs kept here");
  c.app.tester.tap(byText("List Product").last());
  c.app.waitFor(kSavedLocally);
  EXPECT_EQ(c.app.sql("SELECT owner_user_id FROM products").at(0)["owner_user_id"], 12);

  // Another account on this device does not see it among its listings.
  c.backend.signInAs(13, "farmer");
  c.app.settle();
  EXPECT_EQ(offline::LocalOwner::current(), 13);
  c.app.go("/marketplace/cart");
  c.app.settle();
  c.app.go("/marketplace?my_products=true");
  c.app.waitFor("No products listed yet");
  c.app.tester.expectNoText("Duck eggs kept here");

  c.backend.signInAs(12, "farmer");
  c.app.settle();
  EXPECT_EQ(offline::LocalOwner::current(), 12);
  c.app.go("/marketplace/cart");
  c.app.settle();
  c.app.go("/marketplace?my_products=true");
  c.app.waitFor("Duck eggs kept here");
}

}  // namespace
}  // namespace hub::marketplace
