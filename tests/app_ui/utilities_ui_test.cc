/*
 * Tests the image-source sheet and the notice shown after an export, both opened from a button on
 * a small page. The button starts a detached coroutine that waits for the sheet and writes what it
 * returned into an Outcome the test can read. A handler on the file-selector channel stands in for
 * the desktop's chooser, giving one fixed path and counting its calls.
 */
#include <gtest/gtest.h>

#include "core/utils/export_saved_notice.h"
#include "core/utils/image_picker_util.h"
#include "engine/embed/messenger.h"
#include "engine/testing/tester.h"

namespace hub {
namespace {

using namespace engine;

// A page whose button opens the image-source sheet and keeps the outcome.
struct Outcome {
  // Tells a sheet that ended without an image from one still waiting, since image is empty in both
  // cases.
  bool done = false;
  std::optional<PickedImage> image;
};

Node pickerPage(Outcome& outcome) {
  return Builder([&outcome](BuildContext& context) {
    return FilledButton({.onPressed =
                             [&outcome, &context] {
                               // The outcome records its end.
                               detach([](BuildContext& c, Outcome* o) -> Task<void> {
                                 // The context and the outcome come in as parameters because the
                                 // lambda is a temporary: its captures would be gone when the
                                 // coroutine resumes, whereas parameters live in the coroutine's
                                 // frame. What they refer to must still outlive the wait.
                                 o->image = co_await ImagePickerUtil::showImageSourceDialog(c);
                                 o->done = true;
                               }(context, &outcome));
                             },
                         .label = "Add photo"});
  });
}

class ImageSourceSheet : public ::testing::Test {
 protected:
  int pickerCalls = 0;
  Messenger::ScopedHandler chooser{"quorvel_hub/file_selector", [this](MethodCall call) -> Task<nlohmann::json> {
                                     EXPECT_EQ(call.method, "open");
                                     ++pickerCalls;
                                     co_return nlohmann::json::array({"/tmp/hens.png"});
                                   }};
  Tester tester;
  Outcome outcome;
};

TEST_F(ImageSourceSheet, DismissingReturnsNothingWithoutOpeningThePicker) {
  tester.mount(pickerPage(outcome));
  tester.tap(byText("Add photo"));
  tester.pumpUntilSettled();
  tester.expectText("Choose from Gallery");
  tester.expectText("Take Photo");
  // Going back closes the sheet, which resumes the waiting coroutine with an empty optional.
  tester.back();
  tester.pumpUntilSettled();
  EXPECT_TRUE(outcome.done);
  EXPECT_FALSE(outcome.image);
  EXPECT_EQ(pickerCalls, 0);
}

TEST_F(ImageSourceSheet, GalleryPicksThroughTheFileChooser) {
  tester.mount(pickerPage(outcome));
  tester.tap(byText("Add photo"));
  tester.pumpUntilSettled();
  tester.tap(byText("Choose from Gallery"));
  tester.pumpUntilSettled();
  ASSERT_TRUE(outcome.done);
  ASSERT_TRUE(outcome.image);
  EXPECT_EQ(outcome.image->path, "/tmp/hens.png");
  EXPECT_EQ(outcome.image->name(), "hens.png");
  EXPECT_EQ(pickerCalls, 1);
}

TEST_F(ImageSourceSheet, CameraIsUnavailableAndGivesNothing) {
  tester.mount(pickerPage(outcome));
  tester.tap(byText("Add photo"));
  tester.pumpUntilSettled();
  // The entry is offered, yet choosing it ends like a dismissal and does not fall back to the file
  // chooser.
  tester.tap(byText("Take Photo"));
  tester.pumpUntilSettled();
  EXPECT_TRUE(outcome.done);
  EXPECT_FALSE(outcome.image);
  EXPECT_EQ(pickerCalls, 0);
}

TEST(ExportSavedNotice, ShowsLabelAndPathOnTwoLines) {
  Tester tester;
  tester.mount(Builder([](BuildContext& context) {
    return FilledButton(
        {.onPressed = [&context] { notifyExportSaved(context, "invoices CSV", "/home/a/x.csv"); }, .label = "Export"});
  }));
  tester.tap(byText("Export"));
  tester.pump();
  // Label and path form a single text with a line break inside, so it is matched as one string.
  tester.expectText("Saved invoices CSV\n/home/a/x.csv");
}

}  // namespace
}  // namespace hub
