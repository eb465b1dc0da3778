// The identity verification queue against the console's fake back end: its
// pages and texts, the approve and reject dialogs and the document viewer.

#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include "engine/embed/messenger.h"
#include "tests/admin/console_backend.h"
#include "tests/admin/console_files.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::ConsoleBackend;
using hub::admin::testing::onePixelPng;
using hub::admin::testing::SaveChooser;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// The user id is 40 plus the submission id, so submission(1) belongs to user 41, named "Ama 1",
// and the tests look rows up by that name. It carries every field a row shows; the bare record in
// the labels test shows what happens without them.
json submission(std::int64_t id, const std::string& type = "passport") {
  return {{"id", id},
          {"user_id", 40 + id},
          {"user_name", "Ama " + std::to_string(id)},
          {"user_email", "ama" + std::to_string(id) + "@x.org"},
          {"verification_type", type},
          {"document_url", "/files/" + std::to_string(id)},
          {"created_at", "2025-01-05T10:00:00Z"}};
}

// The app is declared before the back end because members are built in that order and the back
// end's constructor registers its routes on the app. Both are seeded before open(), so a test can
// still replace the submissions or a route after building the screen and before the first request.
struct QueueScreen {
  QueueScreen() : app("moderator"), backend(app) { backend.verifications = {submission(1), submission(2)}; }
  void open() {
    app.go("/admin/verifications");
    app.waitForRequests("GET", "/verifications/pending");
    app.settle();
  }
  // Bodies in the order they were sent. Attempts answered with an error count too, which is why
  // the approve test finds two after one failure and one success.
  std::vector<json> patches(std::int64_t id) {
    std::vector<json> out;
    for (const auto& r : app.sent("PATCH", "/verifications/" + std::to_string(id))) out.push_back(r.json());
    return out;
  }
  AdminApp app;
  ConsoleBackend backend;
};

}  // namespace

// At 20 rows a page, 21 gives two pages and 100000 would give 5000, which is held to 999. A total
// of zero or none shows no pager, yet the rows that came are still listed.
TEST(AdminVerifications, TheTotalDecidesThePagesHeldTo999) {
  struct Case {
    std::optional<std::int64_t> total;
    const char* pager;
  };
  for (const Case& c :
       {Case{0, nullptr}, Case{std::nullopt, nullptr}, Case{21, "Page 1 of 2"}, Case{100000, "Page 1 of 999"}}) {
    QueueScreen screen;
    if (c.total) {
      screen.backend.verificationsTotal = c.total;
    } else {
      // The back end's own page() puts a total in each answer, so leaving the key out takes a
      // separate route. It has to be in place before open() sends the first request.
      screen.app.serve("GET", "/verifications/pending", [](const RecordedRequest&) {
        return Reply::json({{"items", {submission(1)}}});
      });
    }
    screen.open();
    screen.app.waitFor("Ama 1");
    if (c.pager) {
      screen.app.tester.expectText(c.pager);
    } else {
      EXPECT_FALSE(screen.app.tester.exists(byTextContaining("Page 1 of")));
    }
  }
  // With no submissions and no total set, the answer is an empty list with total 0, and the page
  // shows its empty text.
  QueueScreen screen;
  screen.backend.verifications.clear();
  screen.open();
  screen.app.waitFor("No pending verifications");
}

TEST(AdminVerifications, TypeLabelsDatesAndTheDocumentLink) {
  QueueScreen screen;
  // No name, type, date or document URL: each falls back to its own text, and only the other row
  // offers "View document".
  json bare = {{"id", 3}, {"user_id", 9}};
  screen.backend.verifications = {submission(1, "national_id"), bare};
  screen.open();
  screen.app.tester.expectText("National ID");
  screen.app.tester.expectText("document");
  screen.app.tester.expectText("User #9");
  screen.app.tester.expectText("Submitted —");
  EXPECT_EQ(screen.app.tester.count(byText("View document")), 1);
}

TEST(AdminVerifications, ApproveChecksTheIdNumberInTheDialogAndSendsItTrimmed) {
  QueueScreen screen;
  screen.open();
  screen.app.tester.tap(byText("Approve").first());
  screen.app.waitFor("Approve verification");
  // Spaces alone count as empty. The dialog shows the error itself and no PATCH goes out.
  screen.app.tester.enterText(byFieldLabel("ID number from document *"), "   ");
  // The rows behind the dialog have Approve buttons too; first() picks the first row's and last()
  // the dialog's.
  screen.app.tester.tap(byText("Approve").last());
  screen.app.settle();
  EXPECT_EQ(screen.app.tester.errorTextOf(byFieldLabel("ID number from document *")),
            "Please enter the ID number from the document");
  EXPECT_TRUE(screen.patches(1).empty());

  // The back end returns patchReply before it removes anything, so submission 1 is still pending
  // for the second attempt.
  screen.backend.patchReply = Reply::json({{"detail", "Busy"}}, 500);
  screen.app.tester.enterText(byFieldLabel("ID number from document *"), " AB123 ");
  screen.app.tester.tap(byText("Approve").last());
  screen.app.waitForContaining("Error: ");
  // The dialog stays with what was typed.
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("ID number from document *")), " AB123 ");

  screen.backend.patchReply.reset();
  screen.app.tester.tap(byText("Approve").last());
  screen.app.waitFor("Verification approved");
  const auto sent = screen.patches(1);
  ASSERT_EQ(sent.size(), 2u);
  // sent[0] is the attempt answered with 500; the retry is the one compared, with the spaces
  // around AB123 gone although the field kept them.
  EXPECT_EQ(sent[1], (json{{"status", "approved"}, {"verified_id_number", "AB123"}}));
  // The row goes once the queue has been fetched again, which happens after the message, so this
  // waits instead of checking at once.
  screen.app.waitUntil([&] { return !screen.app.tester.exists(byText("Ama 1")); });
  EXPECT_EQ(screen.app.sent("GET", "/verifications/pending").back().queryParam("page"), "1");
}

// A fresh screen for each reason, because a reject removes submission 1 from the back end. Only "
// Blurry " has anything left after trimming; for the other two the rejection_reason key is left
// out, not sent empty.
TEST(AdminVerifications, ARejectWithABlankReasonSendsOnlyTheStatus) {
  for (const char* reason : {"", "   ", " Blurry "}) {
    SCOPED_TRACE(reason);
    QueueScreen screen;
    screen.open();
    screen.app.tester.tap(byText("Reject").first());
    screen.app.waitFor("Reject verification for Ama 1?");
    screen.app.tester.enterText(byFieldLabel("Reason (optional)"), reason);
    screen.app.tester.tap(byText("Reject").last());
    screen.app.waitFor("Verification rejected");
    const auto sent = screen.patches(1);
    ASSERT_EQ(sent.size(), 1u);
    const json expected = std::string(reason) == " Blurry "
                              ? json{{"status", "rejected"}, {"rejection_reason", "Blurry"}}
                              : json{{"status", "rejected"}};
    EXPECT_EQ(sent[0], expected);
  }
}

TEST(AdminVerifications, APdfIsShownByItsSizeAndSavedWhereTheAdminChooses) {
  QueueScreen screen;
  // The header line is 9 bytes, so 2048 - 9 filler bytes make the body exactly the 2048 the viewer
  // reports.
  const std::string pdf = "%PDF-1.4\n" + std::string(2048 - 9, 'x');
  screen.backend.documents[1] = {pdf, "application/pdf"};
  screen.open();
  // It answers the save dialog for as long as it lives, so it must exist, with its target set,
  // before Save is tapped.
  SaveChooser chooser;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::string folder = g_get_tmp_dir() + std::string("/qh-verification-") + std::to_string(getpid());
  g_mkdir_with_parents(folder.c_str(), 0700);
  chooser.target = folder + "/passport.pdf";
  screen.app.tester.tap(byText("View document").first());
  screen.app.waitFor("PDF document (2048 bytes)");
  screen.app.tester.expectText("Open in a PDF viewer or download from your device to view.");
  EXPECT_FALSE(screen.app.tester.exists(byKind(PrimitiveKind::Image)));
  screen.app.tester.tap(byText("Save…"));
  screen.app.waitForContaining("Saved document");
  gchar* contents = nullptr;
  gsize length = 0;
  // An assertion and not an expectation: on failure contents stays null and must not reach the
  // string below. On success the buffer is ours to release with g_free.
  ASSERT_TRUE(g_file_get_contents((folder + "/passport.pdf").c_str(), &contents, &length, nullptr));
  EXPECT_EQ(std::string(contents, length), pdf);
  g_free(contents);
  g_remove((folder + "/passport.pdf").c_str());
  // Only an empty folder can be removed, so the file goes first.
  g_rmdir(folder.c_str());
}

// The content type alone does not make an image: "not an image" is sent as image/png, cannot be
// decoded and is shown by its 12 bytes instead.
TEST(AdminVerifications, TheViewerShowsImagesAndOtherFilesBySize) {
  struct Case {
    std::string body, type;
    const char* text;  // none: the image
  };
  for (const Case& c :
       {Case{onePixelPng(), "image/png", nullptr}, Case{"abcdef", "application/octet-stream", "Document (6 bytes)"},
        Case{"not an image", "image/png", "Document (12 bytes)"}}) {
    SCOPED_TRACE(c.type);
    QueueScreen screen;
    screen.backend.documents[1] = {c.body, c.type};
    screen.open();
    screen.app.tester.tap(byText("View document").first());
    screen.app.waitFor("Verification document");
    if (c.text) {
      screen.app.tester.expectText(c.text);
    } else {
      EXPECT_TRUE(screen.app.tester.exists(byKind(PrimitiveKind::Image)));
    }
  }
  QueueScreen empty;
  // A document without bytes gives a message and the viewer does not open, whatever its type.
  empty.backend.documents[1] = {"", "application/pdf"};
  empty.open();
  empty.app.tester.tap(byText("View document").first());
  empty.app.waitFor("Document is empty");
  EXPECT_FALSE(empty.app.tester.exists(byText("Verification document")));

  // No document is stored for submission 1 here, so the back end answers 404.
  QueueScreen missing;
  missing.open();
  missing.app.tester.tap(byText("View document").first());
  missing.app.waitForContaining("Failed to load document: ");
}
