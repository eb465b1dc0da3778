// The console's vet reviews: the credential queue and the labelled photos,
// against the vet back end.
#include <gtest/gtest.h>

#include <glib.h>

#include "core/network/api_client_provider.h"
#include "engine/embed/messenger.h"
#include "engine/testing/finder.h"
#include "features/admin/data/vet_review_service.h"
#include "tests/admin/console_files.h"
#include "tests/vet/vet_page_support.h"

namespace hub::vet {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using hub::admin::testing::onePixelPng;
using hub::admin::testing::SaveChooser;
using nlohmann::json;
using testing::VetBackend;

// The back end is built on `app`, so `app` has to stay declared first: members are made in
// declaration order and torn down in reverse.
struct ReviewApp {
  admin::testing::AdminApp app{"admin"};
  VetBackend backend{app};
  // Hands back a copy made under the back end's mutex, so a test can count reviews without holding
  // the lock while the app goes on running.
  std::vector<json> reviews() {
    std::lock_guard lock(backend.mutex);
    return backend.reviews;
  }
  // Waits for `ready`, a text from the loaded page, because the finders look at what is on screen
  // at that moment.
  void open(const std::string& location, const std::string& ready) {
    app.go(location);
    app.waitFor(ready);
  }
};

TEST(VetCredentialReview, RowsShowTheLicenceAndTheQueueShowsItsFirstFifty) {
  ReviewApp t;
  // Sixty applications wait, ten more than the page asks for. Only number 2 names an issuing body,
  // so row 1 shows the dash in its place.
  for (int i = 1; i <= 60; ++i)
    t.backend.applications.push_back(
        VetBackend::application(i, "Dr " + std::to_string(i), "L-" + std::to_string(i),
                                i == 2 ? std::optional<std::string>("Vet Board") : std::nullopt));
  t.open("/admin/vet/credentials", "Dr 1");
  t.app.tester.expectText("License L-1 · —");
  t.app.tester.expectText("License L-2 · Vet Board");
  // Each row has one Approve button, so counting the buttons counts the rows: 50 of the 60.
  EXPECT_EQ(t.app.tester.count(byTooltip("Approve")), 50);
  EXPECT_EQ(t.app.server.requestsTo("GET", "/api/v1/admin/vet/credentials/pending").back().queryParam("page_size"),
            "50");
}

TEST(VetCredentialReview, ApprovingSendsOnceAndABlankReasonRejectsNothing) {
  ReviewApp t;
  t.backend.applications = {VetBackend::application(1, "Dr Banda", "L-1"),
                            VetBackend::application(2, "Dr Phiri", "L-2")};
  t.open("/admin/vet/credentials", "Dr Banda");
  // Both taps land on Dr Banda's button. The single review recorded below shows that the second
  // one sent nothing.
  t.app.tester.tapTwice(byTooltip("Approve").first());
  // The row leaves only after the approval is done. From then on Dr Phiri's is the one row left,
  // so the plain Reject finder below can mean no other.
  t.app.waitUntil([&] { return !t.app.tester.exists(byText("Dr Banda")); });
  ASSERT_EQ(t.reviews().size(), 1u);
  // The body is compared as raw text, so the order of the keys and the lack of spaces count as
  // well.
  EXPECT_EQ(t.app.server.requestsTo("PATCH", "/api/v1/admin/vet/credentials/1").at(0).body, R"({"status":"approved"})");

  t.app.tester.tap(byTooltip("Reject"));
  t.app.waitFor("Reject vet credential");
  t.app.tester.enterText(byFieldLabel("Rejection reason"), "   ");
  // The row behind the dialog has a Reject of its own; `last()` takes the match that comes latest,
  // the dialog's button.
  t.app.tester.tap(byText("Reject").last());
  // Nothing new is expected on screen, so there is no text to wait for. Settling gives a wrongly
  // sent request the time to arrive before the count is checked.
  t.app.settle();
  // The one review is still the approval of Dr Banda.
  EXPECT_EQ(t.reviews().size(), 1u);
  t.app.tester.expectText("Dr Phiri");

  t.app.tester.tap(byTooltip("Reject"));
  t.app.waitFor("Reject vet credential");
  // The spaces around the reason are trimmed before it is sent: " Licence expired " arrives as
  // "Licence expired".
  t.app.tester.enterText(byFieldLabel("Rejection reason"), " Licence expired ");
  t.app.tester.tap(byText("Reject").last());
  t.app.waitFor("No pending vet credentials");
  EXPECT_EQ(t.app.server.requestsTo("PATCH", "/api/v1/admin/vet/credentials/2").at(0).body,
            R"({"status":"rejected","rejection_reason":"Licence expired"})");
}

TEST(VetCredentialReview, FailuresAreShownAndTheRowStays) {
  ReviewApp t;
  t.backend.applications = {VetBackend::application(1, "Dr Banda", "L-1")};
  // Set on the server directly, this answer takes the place of the back end's own for the queue
  // until it is replaced below.
  t.app.server.onJson("GET", "/api/v1/admin/vet/credentials/pending", {{"detail", "boom"}}, 500);
  t.app.go("/admin/vet/credentials");
  t.app.waitFor("Try Again");
  // A failed load must not read as an empty queue, or an admin would think that nobody is waiting.
  t.app.tester.expectNoText("No pending vet credentials");
  t.app.server.onJson("GET", "/api/v1/admin/vet/credentials/pending",
                      {{"items", json::array({VetBackend::application(1, "Dr Banda", "L-1")})}});
  t.app.tester.tap(byText("Try Again"));
  t.app.waitFor("Dr Banda");

  // The refusal's `detail` is what the admin reads, put after "Error: ".
  t.app.server.on("PATCH", "/api/v1/admin/vet/credentials/:id", [](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"detail", "Already reviewed"}}, 409);
  });
  t.app.tester.tap(byTooltip("Approve"));
  t.app.waitFor("Error: Already reviewed");
  t.app.tester.expectText("Dr Banda");
}

TEST(VetCredentialReview, TheLicenceOpensFromItsBytesAndAnEmptyAnswerOpensNothing) {
  ReviewApp t;
  t.backend.applications = {VetBackend::application(1, "Dr Banda", "L-1"),
                            VetBackend::application(2, "Dr Phiri", "L-2"),
                            VetBackend::application(3, "Dr Mwale", "L-3")};
  // Three different answers: licence 1 exists but has no bytes, licence 2 is a real picture, and
  // licence 3 has no entry at all, which the page reports as "Not found".
  t.backend.licences[1] = "";
  t.backend.licences[2] = onePixelPng();
  t.open("/admin/vet/credentials", "Dr Banda");
  t.app.tester.tap(byTooltip("View license").at(0));
  // The request has to be seen first. Without this wait the check for no viewer could pass simply
  // because the answer had not come yet.
  t.app.waitForRequests("GET", "/admin/vet/credentials/1/document");
  t.app.settle();
  t.app.tester.expectNoText("License document");
  t.app.tester.tap(byTooltip("View license").at(1));
  t.app.waitFor("License document");
  // The viewer is closed before the next row's button is tapped, so that the page underneath is in
  // reach again.
  t.app.tester.tap(byTooltip("Close"));
  t.app.settle();
  t.app.tester.tap(byTooltip("View license").at(2));
  t.app.waitFor("Failed to load document: Not found");
}

// The back end refuses the review paths to anyone outside the console.
TEST(VetCredentialReview, AFarmerIsRefused) {
  // `ReviewApp` always signs in as an admin, so this test builds its own app with the farmer's
  // role and calls the service without a page.
  admin::testing::AdminApp app{"farmer"};
  VetBackend backend{app};
  auto service = std::make_shared<admin::VetReviewService>(app.container().read(apiClientProvider));
  try {
    engine::runUntilComplete(service->pendingCredentials());
    // Reached only if the call returns normally; without it an answered call would pass the test
    // unnoticed.
    ADD_FAILURE() << "answered";
  } catch (const ApiRequestError& e) {
    EXPECT_EQ(e.statusCode(), 403);
  }
  try {
    // No contribution 4 was set up, yet the answer is 403 all the same.
    engine::runUntilComplete(service->approveContribution(4));
    ADD_FAILURE() << "answered";
  } catch (const ApiRequestError& e) {
    EXPECT_EQ(e.statusCode(), 403);
  }
}

TEST(VetContributionReview, TheFilterDecidesTheRowsAndTheirActions) {
  ReviewApp t;
  t.backend.contributions = {VetBackend::contribution(1, "pale_comb", "anemia_pale_comb"),
                             VetBackend::contribution(2, "swollen_head", "infectious_coryza", "approved")};
  // No filter is chosen yet and the pending row is the one shown. The page writes the visual label
  // with spaces, "pale comb", but leaves the condition ID below as it is.
  t.open("/admin/vet/contributions", "pale comb");
  t.app.tester.expectText("anemia_pale_comb · Dr Banda");
  EXPECT_TRUE(t.app.tester.exists(byTooltip("Edit labels")));
  t.app.tester.tap(byTooltip("Filter by status"));
  t.app.tester.tap(byText("Approved"));
  t.app.waitFor("swollen head");
  // The filter is applied by asking the server again with the chosen status; `back()` is the
  // latest of those requests.
  EXPECT_EQ(t.app.server.requestsTo("GET", "/api/v1/admin/vet/ai-contributions/pending").back().queryParam("status"),
            "approved");
  // A contribution already approved offers neither editing nor a second approval.
  EXPECT_FALSE(t.app.tester.exists(byTooltip("Edit labels")));
  EXPECT_FALSE(t.app.tester.exists(byTooltip("Approve")));
  t.app.tester.tap(byTooltip("Filter by status"));
  t.app.tester.tap(byText("Rejected"));
  // No rejected contribution exists, and the chosen filter is named in the empty page's text.
  t.app.waitFor("No rejected contributions");
}

TEST(VetContributionReview, RejectingWithoutAReasonSendsTheDefaultAndCancelSendsNothing) {
  ReviewApp t;
  t.backend.contributions = {VetBackend::contribution(1, "pale_comb", "anemia_pale_comb")};
  t.open("/admin/vet/contributions", "pale comb");
  t.app.tester.tap(byTooltip("Reject"));
  t.app.waitFor("Reject contribution");
  t.app.tester.tap(byText("Cancel"));
  t.app.settle();
  EXPECT_TRUE(t.reviews().empty());
  t.app.tester.tap(byTooltip("Reject"));
  t.app.waitFor("Reject contribution");
  // Spaces alone count as no reason. Unlike a credential, which is not rejected on a blank reason,
  // a contribution is rejected with the default text.
  t.app.tester.enterText(byFieldLabel("Rejection reason (optional)"), "   ");
  t.app.tester.tap(byText("Reject").last());
  t.app.waitFor("No pending contributions");
  EXPECT_EQ(t.app.server.requestsTo("PATCH", "/api/v1/admin/vet/ai-contributions/1").at(0).body,
            R"({"status":"rejected","rejection_reason":"Did not meet quality guidelines"})");
}

TEST(VetContributionReview, EditingLabelsKeepsAnUnknownLabelAndWritesTheDefaultCondition) {
  ReviewApp t;
  t.backend.contributions = {VetBackend::contribution(1, "odd_label", "x1")};
  t.open("/admin/vet/contributions", "odd label");
  t.app.tester.tap(byTooltip("Edit labels"));
  t.app.waitFor("Edit labels");
  EXPECT_EQ(t.app.tester.textOf(byFieldLabel("Visual label")), "");  // nothing chosen
  t.app.tester.enterText(byFieldLabel("Condition ID (vet label)"), " x2 ");
  t.app.tester.tap(byText("Save"));
  t.app.waitForRequests("PATCH", "/admin/vet/ai-contributions/1");
  // The visual label goes back as it came although the field showed nothing chosen, and the typed
  // condition arrives trimmed, " x2 " as "x2".
  EXPECT_EQ(t.app.server.requestsTo("PATCH", "/api/v1/admin/vet/ai-contributions/1").at(0).body,
            R"({"status":"pending","visual_label":"odd_label","vet_label":"x2"})");

  t.app.waitFor("odd label");
  t.app.tester.tap(byTooltip("Edit labels"));
  t.app.waitFor("Edit labels");
  t.app.tester.enterText(byFieldLabel("Condition ID (vet label)"), "typed");
  // Choosing a visual label overwrites the condition typed just before with that label's default,
  // here `infectious_coryza`.
  t.app.tester.select(byFieldLabel("Visual label"), "swollen head");
  t.app.settle();
  EXPECT_EQ(t.app.tester.fieldText(byFieldLabel("Condition ID (vet label)")), "infectious_coryza");
  t.app.tester.tap(byText("Cancel"));
  t.app.settle();
  // The one review is the earlier save; the cancelled edit added none.
  EXPECT_EQ(t.reviews().size(), 1u);
}

// The archive is written where the admin chooses, byte for byte; an answer
// that is no ZIP archive is never written.
TEST(VetContributionReview, TheExportIsSavedWhereTheAdminChooses) {
  ReviewApp t;
  // Answers for the save dialog: `target` is the path it gives back and `asked` counts how often
  // it was consulted.
  SaveChooser chooser;
  const char* tmp = g_getenv("QH_TEST_TMP");
  const std::string folder = std::string(tmp ? tmp : g_get_tmp_dir()) + "/exports";
  g_mkdir_with_parents(folder.c_str(), 0755);
  // The clock in the name gives each run its own file, so an archive left by an earlier run cannot
  // satisfy the check.
  const std::string target = folder + "/vet-export-" + std::to_string(g_get_monotonic_time()) + ".zip";
  chooser.target = target;
  // Four signature bytes and 100 of filler make the 104 bytes that the page reports.
  t.backend.exportBody = std::string("PK\x03\x04", 4) + std::string(100, 'z');
  t.open("/admin/vet/contributions", "No pending contributions");
  t.app.tester.tap(byTooltip("Download export zip"));
  t.app.waitFor("Export ready (104 bytes). Use weekly_vet_pipeline.sh with the unzipped manifest.");
  gchar* contents = nullptr;
  gsize length = 0;
  // Read with its length, so the comparison covers every byte. GLib allocates the buffer, which is
  // why `g_free` releases it.
  ASSERT_TRUE(g_file_get_contents(target.c_str(), &contents, &length, nullptr));
  EXPECT_EQ(std::string(contents, length), t.backend.exportBody);
  g_free(contents);

  t.backend.exportBody = "<html>Sign in</html>";
  t.backend.exportType = "text/html";
  const std::string second = folder + "/vet-export-html.zip";
  chooser.target = second;
  // Taken before the second export: an unchanged count shows that the answer was turned down
  // before the admin was asked for a place.
  const int asked = chooser.asked;
  t.app.tester.tap(byTooltip("Download export zip"));
  t.app.waitFor("Export failed: not a ZIP archive");
  EXPECT_EQ(chooser.asked, asked);
  EXPECT_FALSE(g_file_test(second.c_str(), G_FILE_TEST_EXISTS));
}

}  // namespace
}  // namespace hub::vet
