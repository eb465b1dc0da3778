// The image manager of one listing against the fake back end: the order a new
// image takes, an upload that gives no address, promoting and deleting with
// the dialog, and a list that could not be fetched.

#include <gtest/gtest.h>

#include "tests/farms/farm_test_support.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::MarketplaceBackend;

json image(std::int64_t id, std::string type, json url = "/media/a.png") {
  return {{"id", id}, {"image_url", std::move(url)}, {"image_type", std::move(type)}, {"display_order", id - 1}};
}

struct ImagesApp {
  explicit ImagesApp(std::vector<json> images = {}) : app("farmer"), backend(app) {
    backend.signInAs(12, "farmer");
    backend.productImages[8] = std::move(images);
  }
  void open() {
    app.go("/marketplace/products/8/images");
    app.waitFor("Add New Image");
  }
  void upload() {
    files.picks.push_back(
        farms_test::writeFile(farms_test::scratchFolder("images"), "new.png", farms_test::pngBytes()));
    app.tester.tap(byText("Pick & Upload Image"));
    app.settle();
    app.tester.tap(byText("Choose from Gallery"));
    app.settle();
  }
  testsupport::AppHarness app;
  MarketplaceBackend backend;
  farms_test::FileSelector files;
};

TEST(ListingImages, ANewImageIsPlacedAfterTheOnesTheListingHolds) {
  struct Case {
    std::vector<json> images;
    std::string type;  // chosen in the drop-down; empty: left on its default
    int order;
    std::string sentType;
  };
  const Case cases[] = {
      {{}, "", 0, "secondary"},
      {{image(1, "primary"), image(2, "secondary"), image(3, "secondary")}, "Primary", 3, "primary"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.images.size());
    ImagesApp a(k.images);
    a.open();
    const std::string heading = "Product Images (" + std::to_string(k.images.size()) + ")";
    a.app.tester.expectText(heading);
    EXPECT_EQ(a.app.tester.exists(byText("No images yet")), k.images.empty());
    if (!k.type.empty()) a.app.tester.select(engine::byFieldLabel("Image Type"), k.type);
    a.upload();
    a.app.waitFor("Image added successfully");
    auto posts = a.app.sent("POST", "/marketplace/products/8/images");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json(), (json{{"product_id", 8},
                                     {"image_url", "/media/p1.png"},
                                     {"image_type", k.sentType},
                                     {"display_order", k.order}}));
    // The list shown is fetched again and holds the new image.
    a.app.waitFor("Product Images (" + std::to_string(k.images.size() + 1) + ")");
  }
}

TEST(ListingImages, AnUploadWithoutAnAddressCreatesNoImage) {
  const std::function<testsupport::Reply(const testsupport::RecordedRequest&)> answers[] = {
      [](const testsupport::RecordedRequest&) {
        return testsupport::Reply::json({{"id", 4}});
      },
      [](const testsupport::RecordedRequest&) {
        return testsupport::Reply::json({{"url", ""}});
      },
      [](const testsupport::RecordedRequest&) {
        return testsupport::Reply::json({{"detail", "Too big"}}, 413);
      },
  };
  for (const auto& answer : answers) {
    ImagesApp a;
    a.backend.uploadAnswer = answer;
    a.open();
    a.upload();
    a.app.waitForContaining("Failed to upload image: ");
    EXPECT_EQ(a.app.requestsTo("POST", "/upload/image"), 1u);
    EXPECT_EQ(a.app.requestsTo("POST", "/marketplace/products/8/images"), 0u);
    // The button is usable again.
    EXPECT_TRUE(a.app.tester.isEnabled(byText("Pick & Upload Image")));
  }
}

TEST(ListingImages, OnlyOtherImagesArePromotedAndADeleteAsksFirst) {
  ImagesApp a({image(1, "primary"), image(2, "secondary", ""), image(3, "secondary", nullptr)});
  a.open();
  a.app.tester.expectText("PRIMARY");
  // Every tile deletes; only the two that are not primary can be promoted,
  // the two without a picture (a broken-image icon, no image) among them.
  EXPECT_EQ(a.app.tester.count(byTooltip("Delete")), 3);
  EXPECT_EQ(a.app.tester.count(byTooltip("Set as primary")), 2);
  EXPECT_EQ(a.app.tester.count(engine::byKind(engine::PrimitiveKind::Image)), 1);

  a.app.tester.tap(byTooltip("Set as primary").at(0));
  a.app.waitFor("Primary image updated");
  auto puts = a.app.sent("PUT", "/marketplace/products/8/images/2");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].json(), (json{{"image_type", "primary"}}));
  EXPECT_EQ(a.app.requestsTo("PUT", "/marketplace/products/8/images/1"), 0u);

  a.app.tester.tap(byTooltip("Delete").at(2));
  a.app.waitFor("Are you sure you want to delete this image?");
  a.app.tester.tap(byText("Cancel"));
  a.app.settle();
  EXPECT_EQ(a.app.requestsTo("DELETE", "/marketplace/products/8/images/3"), 0u);

  a.app.tester.tap(byTooltip("Delete").at(2));
  a.app.waitFor("Delete Image");
  a.app.tester.tap(byText("Delete"));
  a.app.waitFor("Image deleted successfully");
  EXPECT_EQ(a.app.requestsTo("DELETE", "/marketplace/products/8/images/3"), 1u);
  a.app.waitFor("Product Images (2)");
}

// Two clicks in one frame on "Set as primary", then the same image's Delete
// while the change runs: one change and no delete (one image, one key).
TEST(ListingImages, AnImagesChangeRunsOnceAndItsDeleteWaits) {
  ImagesApp a({image(1, "primary"), image(2, "secondary")});
  bool released = false;
  a.app.server.on("PUT", "/api/v1/marketplace/products/8/images/2", [&](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json(image(2, "primary")).until([&] { return released; });
  });
  a.open();
  a.app.tester.tapTwice(byTooltip("Set as primary"));
  a.app.waitUntil([&] { return a.app.requestsTo("PUT", "/marketplace/products/8/images/2") == 1; });
  a.app.tester.tapWhileBusy(byTooltip("Set as primary"));
  a.app.tester.tapWhileBusy(byTooltip("Delete").at(1));
  EXPECT_FALSE(a.app.tester.exists(byText("Are you sure you want to delete this image?")));
  released = true;
  a.app.settle();
  EXPECT_EQ(a.app.requestsTo("PUT", "/marketplace/products/8/images/2"), 1u);
  EXPECT_EQ(a.app.requestsTo("DELETE", "/marketplace/products/8/images/2"), 0u);
}

// Two clicks in one frame and a press while the picture uploads add one
// image; the button says it uploads meanwhile.
TEST(ListingImages, AnUploadRunsOnce) {
  ImagesApp a;
  bool released = false;
  a.backend.uploadAnswer = [&](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"url", "/media/p1.png"}}).until([&] { return released; });
  };
  a.open();
  a.files.picks.push_back(
      farms_test::writeFile(farms_test::scratchFolder("images"), "new.png", farms_test::pngBytes()));
  a.app.tester.tapTwice(byText("Pick & Upload Image"));
  a.app.settle();
  EXPECT_EQ(a.app.tester.count(byText("Choose from Gallery")), 1);
  a.app.tester.tap(byText("Choose from Gallery"));
  a.app.waitUntil([&] { return a.app.requestsTo("POST", "/upload/image") == 1; });
  a.app.tester.tapWhileBusy(byText("Uploading..."));
  released = true;
  a.app.waitFor("Image added successfully");
  a.app.tester.expectText("Pick & Upload Image");
  EXPECT_EQ(a.app.requestsTo("POST", "/upload/image"), 1u);
  EXPECT_EQ(a.app.requestsTo("POST", "/marketplace/products/8/images"), 1u);
}

// A picked file the check refuses is never sent, and the message says why.
TEST(ListingImages, AFileThatIsNoImageSaysWhy) {
  ImagesApp a;
  a.open();
  a.files.picks.push_back(farms_test::writeFile(farms_test::scratchFolder("images"), "notes.png", "plain text"));
  a.app.tester.tap(byText("Pick & Upload Image"));
  a.app.settle();
  a.app.tester.tap(byText("Choose from Gallery"));
  a.app.waitFor("Failed to upload image: The selected file is not an image (JPEG, PNG, WebP, GIF or BMP).");
  EXPECT_EQ(a.app.requestsTo("POST", "/upload/image"), 0u);
}

TEST(ListingImages, FailuresAreShown) {
  ImagesApp a({image(1, "primary"), image(2, "secondary")});
  a.backend.imagesStatus = 500;
  a.app.go("/marketplace/products/8/images");
  a.app.waitFor("Failed to load images");
  a.backend.imagesStatus = 200;
  a.app.tester.tap(byText("Try Again"));
  a.app.waitFor("Product Images (2)");

  a.backend.failImageChanges = 1;
  a.app.tester.tap(byTooltip("Set as primary"));
  a.app.waitForContaining("Error: ");
  a.app.tester.expectText("PRIMARY");  // still the first one

  // The upload worked but the record could not be created.
  a.backend.failAttaches = 1;
  a.upload();
  a.app.waitForContaining("Error: POST /marketplace/products/8/images");
  EXPECT_EQ(a.backend.productImages[8].size(), 2u);
}

}  // namespace
}  // namespace hub::marketplace
