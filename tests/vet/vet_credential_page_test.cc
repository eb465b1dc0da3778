/*
 * Takes the licence application page through its states: an incomplete form, an application being
 * sent, pending, rejected, certified and a failed lookup. The state comes from the back end's
 * latest application and the user's certified flag, so a test sets these before it opens the page.
 * The checks cover the text shown, whether the form is offered, and the exact parts of the upload.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "tests/vet/vet_page_support.h"

namespace hub::vet {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;
using testing::VetApp;

// Waits for the page's heading, so whatever depends on the application lookup still needs its own
// wait.
void openCredentialPage(VetApp& t) {
  t.app.go("/profile/vet-credential");
  t.app.waitFor("Certified veterinarian");
}

TEST(VetCredentialPage, AnIncompleteApplicationSaysWhatIsMissingAndSendsNothing) {
  struct Case {
    const char* licence;
    bool document;
    const char* message;
  };
  // The first row lacks both things and expects the licence message, so the number is checked
  // before the document. Spaces alone count as no number.
  const Case cases[] = {
      {"   ", false, "Enter your veterinary license number"},
      {"   ", true, "Enter your veterinary license number"},
      {"L-1", false, "Upload a photo of your license"},
  };
  for (const auto& c : cases) {
    // A new app for each row, so no text or document carries over from the row before.
    VetApp t;
    t.chosen = testing::scratchPhoto("licence.png");
    openCredentialPage(t);
    t.app.tester.enterText(byFieldLabel("License number *"), c.licence);
    if (c.document) {
      t.app.tester.tap(byText("Upload license document"));
      // The file name appears once the chosen document has been taken in; submitting earlier could
      // test the wrong case.
      t.app.waitFor("licence.png");
    }
    t.app.tester.tap(byText("Submit for review"));
    t.app.waitFor(c.message);
    EXPECT_EQ(t.posts("/vet/credentials"), 0u) << c.message;
  }
}

TEST(VetCredentialPage, AnApplicationIsSentOnceAndThePageShowsItPending) {
  VetApp t;
  t.chosen = testing::scratchPhoto("licence.png");
  openCredentialPage(t);
  t.app.tester.enterText(byFieldLabel("License number *"), " L-1 ");
  // A blank optional field must not be sent at all: the list of part names below has no issuing
  // body.
  t.app.tester.enterText(byFieldLabel("Issuing body (optional)"), "  ");
  t.app.tester.tap(byText("Upload license document"));
  t.app.waitFor("licence.png");
  // Counted before submitting, so a higher count afterwards can only come from requests made
  // since.
  const auto mes = t.app.server.requestsTo("GET", "/api/v1/auth/me").size();
  t.app.tester.tapTwice(byText("Submit for review"));
  t.app.waitFor("Application submitted — awaiting admin review");
  t.app.waitFor("Application pending review");
  EXPECT_EQ(t.posts("/vet/credentials"), 1u);
  EXPECT_GT(t.app.server.requestsTo("GET", "/api/v1/auth/me").size(), mes);  // the user record read again
  EXPECT_FALSE(t.app.tester.exists(byFieldLabel("License number *")));
  std::lock_guard lock(t.backend.mutex);
  EXPECT_EQ(testing::partNames(t.backend.credentialsReceived.at(0)),
            (std::vector<std::string>{"license_number", "file"}));
  // The indexes rely on the order of parts checked just above: the trimmed number first, then the
  // file.
  EXPECT_EQ(t.backend.credentialsReceived[0][0].body, "L-1");
  EXPECT_EQ(t.backend.credentialsReceived[0][1].body, "\x89PNG-licence");
}

TEST(VetCredentialPage, EachStandingShowsWhatItAllows) {
  {
    VetApp t;
    // No reason is given, so the page must show its stock text in place of one.
    t.backend.latestCredential = json{{"status", "rejected"}};
    openCredentialPage(t);
    t.app.waitFor("Rejected: See admin note");
    // A rejected user gets the form back and may apply again.
    EXPECT_TRUE(t.app.tester.exists(byFieldLabel("License number *")));
  }
  {
    VetApp t;
    t.backend.latestCredential = json{{"status", "rejected"}, {"rejection_reason", "Photo unreadable"}};
    openCredentialPage(t);
    t.app.waitFor("Rejected: Photo unreadable");
  }
  {
    // Certified without opt-in: the counts and the contribution entry appear, and the application
    // form is gone.
    VetApp t(true);
    t.backend.stats = {{"approved", 3}, {"pending", 1}};
    openCredentialPage(t);
    t.app.waitFor("3 approved · 1 pending · 0 rejected");
    for (const char* text : {"Certified vet", "Contribute to AI model"}) t.app.tester.expectText(text);
    EXPECT_FALSE(t.app.tester.exists(byFieldLabel("License number *")));
  }
  {
    VetApp t(true);
    // Overrides the back end's stats answer before the page opens. The failure may cost the page
    // its counts but not the contribution entry.
    t.app.server.onJson("GET", "/api/v1/vet/ai-contributions/me/stats", {{"detail", "boom"}}, 500);
    openCredentialPage(t);
    t.app.waitFor("Contribute to AI model");
    t.app.tester.expectNoText("AI contribution stats");
  }
}

// A failure is no "never applied": no form that invites a second application.
TEST(VetCredentialPage, AFailedLookupOffersTryAgainAndNoForm) {
  VetApp t;
  t.app.server.onJson("GET", "/api/v1/vet/credentials/me", {{"detail", "boom"}}, 500);
  // Opened directly, since this test waits for the error text and not for the usual heading.
  t.app.go("/profile/vet-credential");
  t.app.waitFor("Could not load your application");
  EXPECT_FALSE(t.app.tester.exists(byFieldLabel("License number *")));
  t.backend.latestCredential = json{{"status", "pending"}};
  // Replaces the failing answer, so the lookup repeated by "Try Again" succeeds and the page
  // leaves its error state.
  t.app.server.on("GET", "/api/v1/vet/credentials/me", [](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"status", "pending"}});
  });
  t.app.tester.tap(byText("Try Again"));
  t.app.waitFor("Application pending review");
}

}  // namespace
}  // namespace hub::vet
