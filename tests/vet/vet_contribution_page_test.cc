/*
 * Drives the vet contribution page through the whole app against the in-memory back end, then
 * checks both what the page shows and what reached the server. Each `VetApp` starts with the
 * certified and opt-in flags a test needs, and most tests open the page through
 * `openContributionPage`, with a query when a scan hands over its photo and labels. Where nothing
 * may be sent, the test waits for the message first and counts the uploads afterwards, because a
 * count taken at once could miss a late request.
 */
#include <gtest/gtest.h>

#include "core/ai/services/health_scan_photo_store.h"
#include "engine/testing/finder.h"
#include "platform/routing/route_location.h"
#include "tests/vet/vet_page_support.h"

namespace hub::vet {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using testing::VetApp;

// The consent box is found by this exact text, so a change of wording on the page has to be made
// here too.
constexpr const char* kConsent =
    "I consent to Quorvel using this anonymized image to improve on-device poultry health AI. Farm and location "
    "metadata are not stored.";

// A photo in the app's own scan-photo folder, as a scan leaves it.
std::string scanFolderPhoto() {
  const std::string path = ai::HealthScanPhotoStore::directory() + "/scan_test.png";
  // The -1 lets GLib measure the text up to its terminating null. The bytes are no real picture;
  // the test only compares them.
  g_file_set_contents(path.c_str(), "\x89PNG-scan", -1, nullptr);
  return path;
}

// `query` includes its own "?". Waiting for the submissions heading makes sure the page is up
// before a test touches the form.
void openContributionPage(VetApp& t, const std::string& query = "") {
  t.app.go("/ai/vet-contributions" + query);
  t.app.waitFor("Your submissions");
  t.app.settle();
}

TEST(VetContributionPage, AScanHandsOverItsPhotoAndLabels) {
  VetApp t(true, true);
  const std::string photo = scanFolderPhoto();
  openContributionPage(
      t, "?imagePath=" + platform::percentEncode(photo) + "&scanType=droppings&visualLabel=bloody_droppings");
  EXPECT_FALSE(t.app.tester.exists(byText("Select photo")));  // the preview instead
  // The link carries "bloody_droppings"; the field shows it with a space.
  EXPECT_EQ(t.app.tester.textOf(byFieldLabel("Visual label")), "bloody droppings");
  t.app.tester.expectText("Scan type: droppings");
  // The link never names the condition: the page works it out from the visual label.
  EXPECT_EQ(t.app.tester.fieldText(byFieldLabel("Condition ID (vet label)")), "coccidiosis");

  t.app.tester.tap(engine::bySemanticsLabel(kConsent));
  t.app.tester.enterText(byFieldLabel("Notes (optional)"), "  Pen 3  ");
  // The second tap must not start a second upload, which the count of 1 below confirms.
  t.app.tester.tapTwice(byText("Submit contribution"));
  t.app.waitFor("Contribution submitted for review");
  EXPECT_EQ(t.posts("/vet/ai-contributions"), 1u);
  std::lock_guard lock(t.backend.mutex);
  const auto& parts = t.backend.contributionsReceived.at(0);
  EXPECT_EQ(testing::fieldOf(parts, "scan_type"), "droppings");
  EXPECT_EQ(testing::fieldOf(parts, "vet_label"), "coccidiosis");
  // The spaces typed around the note are trimmed before sending.
  EXPECT_EQ(testing::fieldOf(parts, "notes"), "Pen 3");
  EXPECT_EQ(testing::fieldOf(parts, "file"), "\x89PNG-scan");
}

// Any link may name a file: one outside the scan folder is never taken.
TEST(VetContributionPage, APhotoOutsideTheScanFolderIsDropped) {
  VetApp t(true, true);
  const std::string secret = testing::scratchPhoto("private.png", "secret");
  openContributionPage(t, "?imagePath=" + platform::percentEncode(secret) + "&visualLabel=pale_comb");
  t.app.tester.expectText("Select the photo again");
  EXPECT_TRUE(t.app.tester.exists(byText("Select photo")));
  // Consent is given so that the missing photo, not the missing consent, is what stops the submit.
  t.app.tester.tap(engine::bySemanticsLabel(kConsent));
  t.app.tester.tap(byText("Submit contribution"));
  t.app.waitFor("Select an image and labels");
  EXPECT_EQ(t.posts("/vet/ai-contributions"), 0u);
}

TEST(VetContributionPage, WithoutAQueryTheFormStartsEmptyAndAPhotoAloneIsNotEnough) {
  VetApp t(true, true);
  // The path the file chooser will answer with once "Select photo" is tapped.
  t.chosen = testing::scratchPhoto("hen.png");
  openContributionPage(t);
  EXPECT_EQ(t.app.tester.fieldText(byFieldLabel("Condition ID (vet label)")), "");
  EXPECT_FALSE(t.app.tester.exists(byTextContaining("Scan type:")));
  t.app.tester.tap(byText("Select photo"));
  // The button gives way to the preview, so its disappearance shows that the photo has been taken
  // in.
  t.app.waitUntil([&] { return !t.app.tester.exists(byText("Select photo")); });
  t.app.tester.tap(engine::bySemanticsLabel(kConsent));
  t.app.tester.tap(byText("Submit contribution"));
  t.app.waitFor("Select an image and labels");
  EXPECT_EQ(t.posts("/vet/ai-contributions"), 0u);
}

TEST(VetContributionPage, ChoosingALabelWritesItsConditionAndScanType) {
  VetApp t(true, true);
  openContributionPage(t);
  // Typed first to show that choosing a label replaces even the vet's own entry.
  t.app.tester.enterText(byFieldLabel("Condition ID (vet label)"), "my own id");
  t.app.tester.select(byFieldLabel("Visual label"), "peck wound");
  t.app.settle();
  // The condition is "peck_wounds" for the label "peck wound", so it cannot be made by just
  // swapping the space for an underscore.
  EXPECT_EQ(t.app.tester.fieldText(byFieldLabel("Condition ID (vet label)")), "peck_wounds");
  t.app.tester.expectText("Scan type: lesionCloseup");
}

TEST(VetContributionPage, TheFormIsClosedToVetsWhoMayNotContribute) {
  {
    // Certified but not opted in: the form is shown, yet both of its buttons are disabled.
    VetApp t(true, false);
    openContributionPage(t);
    t.app.tester.expectText(
        "Turn on AI contribution opt-in under Settings → Veterinarian credentials to submit images.");
    EXPECT_FALSE(t.app.tester.isEnabled(byText("Submit contribution")));
    EXPECT_FALSE(t.app.tester.isEnabled(byText("Select photo")));
  }
  {
    VetApp t(true, true);
    openContributionPage(t);
    // Reports the change while the page is open, so the page has to react without being reloaded.
    t.app.network().report(platform::connectivity::LinkKind::none);
    t.app.waitFor("You are offline. AI contributions require an internet connection to upload images.");
    EXPECT_FALSE(t.app.tester.isEnabled(byText("Submit contribution")));
  }
}

// The status stream still says online; the check at the press does not.
TEST(VetContributionPage, AFreshCheckAtThePressStopsAnOfflineSubmit) {
  VetApp t(true, true);
  const std::string photo = scanFolderPhoto();
  openContributionPage(t, "?imagePath=" + platform::percentEncode(photo) + "&visualLabel=pale_comb");
  t.app.tester.tap(engine::bySemanticsLabel(kConsent));
  // Only the value that a direct check reads is changed; nothing is reported, so the button stays
  // enabled and the tap gets through.
  t.app.network().current = platform::connectivity::LinkKind::none;
  t.app.tester.tap(byText("Submit contribution"));
  t.app.waitFor("Contributions require an internet connection.");
  EXPECT_EQ(t.posts("/vet/ai-contributions"), 0u);
}

TEST(VetContributionPage, OwnSubmissionsAndCountsAndAFailedUpload) {
  VetApp t(true, true);
  t.backend.ownContributions = nlohmann::json::array({{{"visual_label", "pale_comb"}, {"status", "approved"}}});
  // Only one count is sent; the two missing ones must be shown as 0.
  t.backend.stats = {{"approved", 1}};
  const std::string photo = scanFolderPhoto();
  openContributionPage(t, "?imagePath=" + platform::percentEncode(photo) + "&visualLabel=pale_comb");
  t.app.waitFor("pale comb");
  t.app.tester.expectText("Status: approved");
  t.app.tester.expectText("1 approved · 0 pending · 0 rejected");

  {
    std::lock_guard lock(t.backend.mutex);
    // Changed after the page has loaded: the form still looks open, but the server answers the
    // upload with 403. The lock is needed because the app is already running.
    t.backend.optedIn = false;  // the server heard otherwise
  }
  t.app.tester.tap(engine::bySemanticsLabel(kConsent));
  t.app.tester.tap(byText("Submit contribution"));
  t.app.waitFor("Error: Not enough permissions");
  // The page stays open after the refusal.
  t.app.tester.expectText("Contribute to AI model");
}

TEST(VetContributionPage, AFailedHistoryShowsNoSubmissionsAndNoCounts) {
  VetApp t(true, true);
  t.backend.stats = {{"approved", 1}};
  // Takes the place of the back end's own answer, so it has to come after `VetApp` is built and
  // before the page asks.
  t.app.server.onJson("GET", "/api/v1/vet/ai-contributions/me", {{"detail", "boom"}}, 500);
  openContributionPage(t);
  t.app.waitFor("No submissions yet");
  // The stats request itself still succeeds with one approved; the failed history alone is enough
  // to hide the counts.
  t.app.tester.expectNoText("AI contribution stats");
}

}  // namespace
}  // namespace hub::vet
