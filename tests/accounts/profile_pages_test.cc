/*
 * Tests the profile, verification, account data and settings pages against a stubbed server, after
 * some checks of plain rules. A page test typically registers answers on app.server, signs a user
 * in, starts the routes at a location, drives the page through app.tester, and then checks visible
 * text and recorded requests. FileSelector answers file dialogs with paths queued in picks, which
 * scratch and writeFile prepare on disk. Answers held back with until or after keep a request open
 * while the test does something else. The verification tests share one temporary folder, named
 * before any test runs.
 */
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>

#include <fstream>

#include "core/help/help_routes.h"
#include "core/network/api_client_provider.h"
#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "core/utils/upload_file_check.h"
#include "engine/async/main_loop.h"
#include "engine/embed/messenger.h"
#include "features/farmer_team/farmer_team_routes.h"
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"
#include "features/profile/data/account_import_summary.h"
#include "features/profile/presentation/pages/account_data_portability_page.h"
#include "features/profile/presentation/pages/edit_profile_page.h"
#include "features/profile/presentation/pages/user_public_profile_page.h"
#include "features/profile/presentation/providers/verification_provider.h"
#include "features/profile/profile_routes.h"
#include "platform/routing/ui/router_view.h"
#include "tests/accounts/accounts_fixture.h"

namespace hub {
namespace {

using namespace engine;
using accounts_test::AccountsApp;
using accounts_test::stubRoute;
using accounts_test::user;
using testsupport::RecordedRequest;
using testsupport::Reply;
using Json = nlohmann::json;

const unsigned char kPngBytes[] = {137, 80,  78, 71, 13, 10,  26,  10, 0,   0,   0,   13,  73,  72,  68,  82, 0, 0,
                                   0,   1,   0,  0,  0,  1,   8,   6,  0,   0,   0,   31,  21,  196, 137, 0,  0, 0,
                                   13,  73,  68, 65, 84, 120, 156, 99, 248, 207, 192, 240, 31,  0,   5,   0,  1, 255,
                                   137, 153, 61, 29, 0,  0,   0,   0,  73,  69,  78,  68,  174, 66,  96,  130};
// The length is passed because the bytes include zeros; built from the pointer alone, the string
// would end at the first one.
const std::string kPng(reinterpret_cast<const char*>(kPngBytes), sizeof kPngBytes);
const std::string kPdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n";

// A scratch folder of the test, emptied first.
// `dir`, made anew and empty.
std::string freshFolder(const std::string& dir) {
  // The path reaches the shell inside single quotes, so blanks in it do no harm, but it must not
  // contain a single quote itself.
  std::string cmd = "rm -rf '" + dir + "'";
  (void)!system(cmd.c_str());
  // Creates missing parent folders too, so a scratch root that does not exist yet is no obstacle.
  g_mkdir_with_parents(dir.c_str(), 0700);
  return dir;
}

// Where scratch folders go: QH_TEST_TMP, else the temporary folder the
// process started with (read before the verification tests move TMPDIR).
const std::string& scratchRoot() {
  // The static keeps the first answer. With neither variable set the root is "/tmp", and
  // scratch("photo") stays "/tmp/photo" even after TMPDIR has been pointed at
  // "/tmp/verification_tmpdir". Read afresh on each call, the root would move into the folder that
  // has to stay empty.
  static const std::string root = [] {
    const char* test = std::getenv("QH_TEST_TMP");
    const char* tmp = std::getenv("TMPDIR");
    return std::string(test ? test : (tmp ? tmp : "/tmp"));
  }();
  return root;
}

// Asking for the same name again wipes what was written there before, so files that must exist
// side by side need one call whose result is kept, or two names.
std::string scratch(const std::string& name) { return freshFolder(scratchRoot() + "/" + name); }

// The unnamed stream is closed at the end of its statement, so the bytes are on disk before the
// path is returned. The folder must already exist, and binary mode keeps the bytes unchanged.
std::string writeFile(const std::string& dir, const std::string& name, const std::string& bytes) {
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Joins the real routes of three modules with stubs for the places those pages lead to. A stub
// shows "at " and its location, so a test that opens room 44 waits for "at /chat/44".
std::vector<platform::RouteNode> appRoutes() {
  auto routes = profile::profileRoutes();
  routing::appendRows(routes, farmer_team::farmerTeamRoutes());
  routing::appendRows(routes, help::helpRoutes());
  for (const char* p : {"/login", "/home", "/profile/vet-credential", "/engagement/notification-preferences",
                        "/engagement/achievements", "/engagement/favorites", "/engagement/log-reminders",
                        "/settings/sync-logs", "/conflicts/resolve", "/marketplace", "/farms/:id", "/chat/:id"})
    routes.push_back(stubRoute(p));
  return routes;
}

// The file selector answers with what the test put in `picks` (null: cancelled).
struct FileSelector {
  // Used up from the front, one entry for each dialog. A dialog that opens files expects an array
  // of paths, while one that saves expects a single path string.
  std::vector<Json> picks;
  std::vector<MethodCall> calls;
  // Declared last so that picks and calls exist before the handler can run and are destroyed after
  // it. It captures this, so the object must stay where it was made.
  Messenger::ScopedHandler handler{"quorvel_hub/file_selector", [this](MethodCall call) -> Task<Json> {
                                     calls.push_back(call);
                                     if (picks.empty()) co_return Json();
                                     // Copied before the erase, which would otherwise leave
                                     // nothing to return.
                                     Json next = picks.front();
                                     picks.erase(picks.begin());
                                     co_return next;
                                   }};
};

// ---- pure rules ---------------------------------------------------------------------

TEST(ProfileRules, EmailInitialsBandsAndDates) {
  using profile::isValidProfileEmail;
  // An empty address passes, since the field may be left blank. The last label passes with two
  // letters (mw) and four (info).
  for (const char* ok : {"", "ada@farm.mw", "a.b-c@x-y.co.uk", "ada@farm.info"})
    EXPECT_TRUE(isValidProfileEmail(ok)) << ok;
  // These fail in turn for a missing last label, one letter (m), six letters (museum) and a blank
  // inside the address.
  for (const char* bad : {"ada@farm", "ada@farm.m", "ada@farm.museum", "ada farm@x.mw"})
    EXPECT_FALSE(isValidProfileEmail(bad)) << bad;

  // Extra blanks are skipped, the letters are raised to capitals and a third word is ignored. With
  // no words at all the answer is "?".
  EXPECT_EQ(profile::profileInitials("  grace  mwale phiri "), "GM");
  EXPECT_EQ(profile::profileInitials(""), "?");
  // The scores add up to 13.5, so the average is 4.5. The next two lines average 6.9 / 3 = 2.3,
  // which falls in the "Fair" band.
  EXPECT_EQ(profile::reputationBand((5 + 4 + 4.5) / 3).label, "Excellent");
  EXPECT_EQ(profile::reputationBand((2 + 2 + 2.9) / 3).label, "Fair");
  EXPECT_EQ(profile::reputationBand((2 + 2 + 2.9) / 3).colour, Color(0xFFE64A19));
  EXPECT_EQ(profile::memberSinceDate("2024-05-01T08:00:00Z"), "May 2024");
  // Text that cannot be read as a date is handed back unchanged instead of being dropped.
  EXPECT_EQ(profile::memberSinceDate("last spring"), "last spring");
}

TEST(UploadCheck, RefusesEmptyOversizedAndOtherFiles) {
  using hub::UploadKinds;
  using hub::uploadProblem;
  auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  EXPECT_EQ(uploadProblem(bytes(kPng), UploadKinds::imagesOnly), "");
  EXPECT_EQ(uploadProblem(bytes(kPdf), UploadKinds::imagesAndPdf), "");
  EXPECT_NE(uploadProblem(bytes(kPdf), UploadKinds::imagesOnly), "");
  EXPECT_EQ(uploadProblem({}, UploadKinds::imagesAndPdf), "The selected file is empty.");
  // find() has to return a position, so this checks that the refusal contains the phrase without
  // fixing the whole message.
  EXPECT_NE(uploadProblem(bytes("PK\x03\x04"
                                " zip"),
                          UploadKinds::imagesAndPdf)
                .find("not an image"),
            std::string::npos);
  // One byte over the limit. The image bytes copied to the front make the content acceptable, so
  // size is the one reason left for a refusal.
  std::vector<std::uint8_t> huge(hub::kMaxUploadBytes + 1, 0);
  std::copy(kPng.begin(), kPng.end(), huge.begin());
  EXPECT_NE(uploadProblem(huge, UploadKinds::imagesOnly).find("larger than 10 MB"), std::string::npos);
}

TEST(AccountPackage, NameAndSummaryRule) {
  // At noon UTC the local date is still 5 March in zones from twelve hours behind to just under
  // twelve ahead, so the expected file name does not hang on the machine's time zone.
  engine::FakeClock clock(engine::TimePoint(std::chrono::milliseconds(1772712000000)));  // 5 March 2026, noon UTC
  // While the scope lives, DateTime::now() reads this clock; the real one is back when the test
  // ends.
  engine::FakeClock::Scope scope(clock);
  EXPECT_EQ(profile::accountPackageFileName(platform::DateTime::now()), "quorvel-account-2026-03-05.quorvel");
  using OJ = nlohmann::ordered_json;
  EXPECT_FALSE(profile::AccountImportSummary::fromJson(OJ::object()).hasContent);
  EXPECT_FALSE(profile::AccountImportSummary::fromJson(OJ{{"created", OJ::object()}}).hasContent);
  // An empty "created" does not count as content by itself, but one temporary password beside it
  // does. Without this rule the passwords of an import that created no rows would go unshown.
  EXPECT_TRUE(profile::AccountImportSummary::fromJson(
                  OJ{{"created", OJ::object()}, {"team_temp_passwords", {{{"email", "a"}}}}})
                  .hasContent);
  EXPECT_TRUE(profile::AccountImportSummary::fromJson(OJ{{"warnings", {"w"}}}).hasContent);
}

// ---- routes ------------------------------------------------------------------------

TEST(ProfileRoutes, OwnProfileFollowsTheUserAndBadIdsShowThePlaceholder) {
  AccountsApp app;
  app.server.onJson("GET", "/api/v1/users/15/profile", {{"full_name", "Ada Banda"}, {"role", "customer"}});
  // The app starts signed out on purpose: signing in afterwards, with no navigation, must be
  // enough to make the page load user 15.
  app.start(appRoutes(), "/profile");
  app.tester.expectText("Please sign in to view your profile");
  app.signIn(user(15, "customer"));
  app.waitFor("Ada Banda");
  EXPECT_FALSE(app.tester.exists(byText("Send Message")));

  // The public address with the user's own id is still their own profile, so it offers no way to
  // message oneself.
  app.router().go("/users/15/profile");
  app.waitFor("Ada Banda");
  EXPECT_FALSE(app.tester.exists(byText("Send Message")));
  // "abc" is not a number, so no profile is loaded, and the name shown a moment ago must be gone
  // as well.
  app.router().go("/users/abc/profile");
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Ada Banda")));
}

// ---- public profile ----------------------------------------------------------------

TEST(PublicProfile, FarmerWithoutCreditSummaryShowsReputationAndStartsAConversation) {
  AccountsApp app;
  app.signIn(user(1, "customer"));
  app.server.onJson("GET", "/api/v1/users/7/profile",
                    {{"full_name", "Chikondi Phiri"},
                     {"role", "farmer"},
                     {"is_verified", true},
                     {"farms", {{{"id", 3}, {"name", "Hill Farm"}, {"location", "Dedza"}}}},
                     {"active_product_count", 4},
                     {"created_at", "not a date"},
                     {"reputation",
                      {{"reliability_score", 5},
                       {"quality_score", 4},
                       {"communication_score", 4.5},
                       {"total_reviews", 12},
                       {"total_orders", 30}}}});
  // The credit summary fails on purpose. The page has to treat it as an extra and still show the
  // rest of the profile.
  app.server.onJson("GET", "/api/v1/credit-score/farmers/7/summary", {{"detail", "no"}}, 500);
  // The number in the path is the farmer's user id, while the answer's id is the room's; the
  // location opened later uses the second.
  app.server.onJson("POST", "/api/v1/chat/rooms/7", {{"id", 44}});
  app.start(appRoutes(), "/users/7/profile");
  app.waitFor("Chikondi Phiri");
  // The three scores average (5 + 4 + 4.5) / 3 = 4.5, hence "Excellent". The creation date is
  // unreadable, so its raw text follows "Member since".
  for (const char* text : {"Farmer", "Reputation", "Excellent", "12 reviews · 30 orders", "Hill Farm", "Dedza",
                           "Member since not a date", "View Products (4 available)"})
    app.tester.expectText(text);
  app.tester.tap(byText("Send Message"));
  app.waitFor("at /chat/44");
}

// The room's id comes from an answer: only a whole number becomes a location.
TEST(PublicProfile, ARoomIdThatIsNoNumberOpensNoLocation) {
  AccountsApp app;
  app.signIn(user(1, "customer"));
  app.server.onJson("GET", "/api/v1/users/7/profile", {{"full_name", "Chikondi Phiri"}, {"role", "farmer"}});
  app.server.onJson("GET", "/api/v1/credit-score/farmers/7/summary", {{"detail", "no"}}, 500);
  // Put into the location as it stands, this id would climb out of /chat/ and lead to another
  // page.
  app.server.onJson("POST", "/api/v1/chat/rooms/7", {{"id", "../settings"}});
  app.start(appRoutes(), "/users/7/profile");
  app.waitFor("Chikondi Phiri");
  app.tester.tap(byText("Send Message"));
  // Waits until the request has gone out. Checking the location at once could pass simply because
  // nothing had happened yet.
  app.waitForRequests("POST", "/chat/rooms/7");
  app.settle();
  EXPECT_EQ(app.router().location(), "/users/7/profile");
}

TEST(PublicProfile, FailureShowsRetryAndCustomersShowNoFarmerParts) {
  AccountsApp app;
  app.signIn(user(1, "customer"));
  // The status is a success but the body is an array where an object is expected, and that has to
  // count as a failed load.
  app.server.onJson("GET", "/api/v1/users/8/profile", Json::array({1}));
  app.start(appRoutes(), "/users/8/profile");
  app.waitFor("Failed to load profile");
  // Takes the place of the earlier answer for the same path, so the retry meets a good profile.
  app.server.onJson("GET", "/api/v1/users/8/profile",
                    {{"full_name", "Mercy"},
                     {"role", "customer"},
                     {"farms", {{{"id", 1}, {"name", "X"}}}},
                     {"active_product_count", 3},
                     {"reputation", {{"total_orders", 2}}}});
  app.tester.tap(byText("Try Again"));
  app.waitFor("Mercy");
  // The answer does carry farms, products and a reputation. They stay hidden because the role is
  // customer, not because the data is missing.
  for (const char* text : {"Farms", "Reputation", "View Products (3 available)"}) app.tester.expectNoText(text);
}

// ---- edit profile ------------------------------------------------------------------

TEST(EditProfile, FailedLoadOffersRetryAndNoSave) {
  AccountsApp app;
  app.signIn(user(1, "farmer"));
  // The "detail" text of an error answer is what the page shows after its own prefix.
  app.server.onJson("GET", "/api/v1/users/me", {{"detail", "Profile service down"}}, 503);
  app.start(appRoutes(), "/profile/edit");
  app.waitFor("Error loading profile: Profile service down");
  // Neither save button may appear before a profile has loaded, so a form that was never filled
  // cannot be sent as the user's data.
  EXPECT_FALSE(app.tester.exists(byText("Save Changes")));
  EXPECT_FALSE(app.tester.exists(byText("Save")));
  app.server.onJson("GET", "/api/v1/users/me", {{"id", 1}, {"full_name", "Ada"}, {"role", "farmer"}});
  app.tester.tap(byText("Try Again"));
  app.waitFor("Save Changes");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Full Name")), "Ada");
  EXPECT_TRUE(app.server.requestsTo("PUT", "/api/v1/users/me").empty());
}

TEST(EditProfile, ProfileAndPhotoEditShowsInSettings) {
  AccountsApp app;
  FileSelector files;
  const std::string dir = scratch("photo");
  files.picks = {Json::array({writeFile(dir, "hen.png", kPng)})};
  // Both handlers below hold this record by reference, so what the update stores is what the next
  // load returns. It must outlive the requests of the test.
  Json record = {{"id", 1},
                 {"full_name", "Ada Banda"},
                 {"role", "farmer"},
                 {"email", nullptr},
                 {"phone_number", nullptr},
                 {"bio", "Layers"},
                 {"profile_image_url", nullptr}};
  app.server.on("GET", "/api/v1/users/me", [&](const RecordedRequest&) { return Reply::json(record); });
  app.server.on("POST", "/api/v1/upload/image", [](const RecordedRequest& r) {
    EXPECT_NE(r.body.find("filename=\"hen.png\""), std::string::npos);
    return Reply::json({{"url", "/media/hen.png"}});
  });
  app.server.on("PUT", "/api/v1/users/me", [&](const RecordedRequest& r) {
    const Json sent = r.json();
    // Copies just the keys that were sent. The id and role are not among them and keep their
    // values.
    for (auto it = sent.begin(); it != sent.end(); ++it) record[it.key()] = it.value();
    return Reply::json(record);
  });
  app.signIn(user(1, "farmer"));
  app.start(appRoutes(), "/settings");
  app.tester.tap(byText("Edit Profile"));
  app.waitFor("Save Changes");
  // A null address must appear as an empty field, not as the word "null".
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Email")), "");

  // This address has no last label, so the form refuses it and stays open. The single PUT counted
  // at the end proves that this attempt sent nothing.
  app.tester.enterText(byFieldLabel("Email"), "ada@farm");
  app.tester.tap(byText("Save Changes"));
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Email")), "Please enter a valid email");

  app.tester.enterText(byFieldLabel("Email"), "ada@farm.mw");
  // Empties a field that had the text "Layers", to see how a cleared value travels.
  app.tester.enterText(byFieldLabel("Bio"), "");
  app.tester.tap(byText("Change Photo").last());
  app.settle();
  app.tester.tap(byText("Choose from Gallery"));
  app.settle();
  app.tester.tap(byText("Save Changes"));
  app.waitFor("Profile updated successfully");
  app.waitFor("Settings");
  app.tester.expectText("ada@farm.mw");

  auto put = app.server.requestsTo("PUT", "/api/v1/users/me");
  ASSERT_EQ(put.size(), 1u);
  // The emptied bio is sent as null, not as an empty string, and the untouched phone number stays
  // null. The image address is the one the upload returned, so the upload must finish before this
  // request is built.
  EXPECT_EQ(put[0].json(), (Json{{"full_name", "Ada Banda"},
                                 {"email", "ada@farm.mw"},
                                 {"phone_number", nullptr},
                                 {"bio", nullptr},
                                 {"profile_image_url", "/media/hen.png"}}));
  // The signed-in user held by the app has to be refreshed too, or other pages would go on showing
  // the old photo.
  EXPECT_EQ(app.container().read(authProvider).user->profileImageUrl, "/media/hen.png");
}

// The save is the user's, not the page's: leaving while it is out must not
// drop the refreshed user that follows it.
TEST(EditProfile, ASaveGoesOnWhenThePageIsLeft) {
  AccountsApp app;
  Json record = {{"id", 1}, {"full_name", "Ada"}, {"role", "farmer"}};
  app.server.on("GET", "/api/v1/users/me", [&](const RecordedRequest&) { return Reply::json(record); });
  app.server.on("PUT", "/api/v1/users/me", [&](const RecordedRequest& r) {
    // The stored name changes when the request arrives, while the answer is held back for 200 ms.
    // That gap is the time in which the page is left.
    record["full_name"] = r.json()["full_name"];
    return Reply::json(record).after(std::chrono::milliseconds(200));
  });
  app.signIn(user(1, "farmer"));
  app.start(appRoutes(), "/profile/edit");
  app.waitFor("Save Changes");
  app.tester.enterText(byFieldLabel("Full Name"), "Ada Banda");
  app.tester.tap(byText("Save Changes"));
  app.waitForRequests("PUT", "/users/me");
  app.router().go("/settings");
  app.settle();

  // The first GET filled the form. The second is the refresh that follows the save, and it must go
  // out although the edit page is gone.
  app.waitForRequests("GET", "/users/me", 2);
  app.tester.pumpUntil([&] { return app.container().read(authProvider).user->fullName == "Ada Banda"; });
}

// The bar's "Save" and "Save Changes" are one save: two clicks on either in
// one frame, and a press of the other while it runs, send one update.
TEST(EditProfile, BothSaveButtonsSendOneUpdateForADoubleClickAndAPressWhileItRuns) {
  // Runs the test in both directions, so that neither button can have a guard of its own that the
  // other does not respect.
  for (const auto& [first, second] : {std::pair{"Save", "Save Changes"}, std::pair{"Save Changes", "Save"}}) {
    SCOPED_TRACE(first);
    AccountsApp app;
    Json record = {{"id", 1}, {"full_name", "Ada"}, {"role", "farmer"}};
    // The PUT stays unanswered until this turns true, which gives the test as long as it needs to
    // press again. The handler holds it by reference.
    bool released = false;
    app.server.on("GET", "/api/v1/users/me", [&](const RecordedRequest&) { return Reply::json(record); });
    app.server.on("PUT", "/api/v1/users/me",
                  [&](const RecordedRequest&) { return Reply::json(record).until([&] { return released; }); });
    app.signIn(user(1, "farmer"));
    app.start(appRoutes(), "/profile/edit");
    app.waitFor("Save Changes");
    app.tester.tapTwice(byText(first));
    // app.requestsTo gives a count and takes the path without "/api/v1", whereas
    // app.server.requestsTo gives the requests themselves and needs the full path.
    app.waitUntil([&] { return app.requestsTo("PUT", "/users/me") == 1; });
    app.tester.tapWhileBusy(byText(second));
    released = true;
    app.waitFor("Profile updated successfully");
    // Counted again after the success message, so that a second update sent late is noticed as
    // well.
    EXPECT_EQ(app.requestsTo("PUT", "/users/me"), 1u);
  }
}

TEST(EditProfile, APickedFileThatIsNotAnImageSendsNothing) {
  AccountsApp app;
  FileSelector files;
  const std::string dir = scratch("notimage");
  // The name ends in .png but the content is plain text: the decision has to come from the bytes
  // and not from the extension.
  files.picks = {Json::array({writeFile(dir, "notes.png", "just text")})};
  app.server.onJson("GET", "/api/v1/users/me", {{"id", 1}, {"full_name", "Ada"}, {"role", "farmer"}});
  app.signIn(user(1, "farmer"));
  app.start(appRoutes(), "/profile/edit");
  app.waitFor("Save Changes");
  app.tester.tap(byText("Change Photo").last());
  app.settle();
  app.tester.tap(byText("Choose from Gallery"));
  app.settle();
  app.tester.tap(byText("Save Changes"));
  app.waitFor("Error uploading image: The selected file is not an image (JPEG, PNG, WebP, GIF or BMP).");
  // The refusal must stop the whole save. With no upload there must be no profile update either,
  // or the other fields would be stored without the photo.
  EXPECT_TRUE(app.server.requestsTo("POST", "/api/v1/upload/image").empty());
  EXPECT_TRUE(app.server.requestsTo("PUT", "/api/v1/users/me").empty());
  app.tester.expectText("Save Changes");
}

// ---- identity verification ----------------------------------------------------------

// GLib reads TMPDIR once, at the first g_get_tmp_dir() of the process, and
// keeps the answer: the verification pages' temporary folder is named before
// any test runs, or a check that nothing lands there would look elsewhere.
const std::string kVerificationTmpDir = [] {
  // Calling scratchRoot() before setenv matters: it fixes the scratch root from the original
  // TMPDIR. The folder is only named here; the fixture creates it.
  const std::string dir = scratchRoot() + "/verification_tmpdir";
  setenv("TMPDIR", dir.c_str(), 1);
  return dir;
}();

// Gives a test its own app, file selector and two emptied folders, with a farmer signed in. The
// folder for picked files lies beside the watched temporary folder, not inside it, so a test's own
// files cannot upset the check that nothing was written there.
class Verification : public ::testing::Test {
 protected:
  AccountsApp app;
  FileSelector files;
  std::string dir = scratch("verification");
  // The temporary folder itself, whether or not the test runs under ctest.
  std::string tmp = freshFolder(kVerificationTmpDir);

  void SetUp() override {
    // Fails if something asked GLib for the temporary folder before the variable was set. Being an
    // assertion in SetUp, it also keeps the test body from running on a wrong assumption.
    ASSERT_EQ(std::string(g_get_tmp_dir()), kVerificationTmpDir);
    app.signIn(user(1, "farmer"));
  }
  // The page asks for the latest verification as it opens, so a test that wants a certain answer
  // must register it before calling this.
  void open() {
    app.start(appRoutes(), "/profile/verification");
    app.waitForRequests("GET", "/verifications/me/latest");
  }
};

TEST_F(Verification, NewUserUploadsAnIdAndSeesTheSubmission) {
  files.picks = {Json::array({writeFile(dir, "id.png", kPng)})};
  app.server.on("POST", "/api/v1/verifications/upload", [](const RecordedRequest& r) {
    // The type follows from the option tapped below: "Passport" travels as "passport" in the
    // query, apart from the file in the body.
    EXPECT_EQ(r.queryParam("verification_type"), "passport");
    EXPECT_NE(r.body.find("filename=\"id.png\""), std::string::npos);
    return Reply::json({{"status", "pending"}, {"document_url", "/d/1"}, {"verification_type", "passport"}});
  });
  open();
  app.tester.expectText("Verify your identity");
  // No earlier submission was registered, so there is no status to show until the upload has
  // answered.
  app.tester.expectNoText("Current status");
  app.tester.tap(byText("Passport"));
  app.waitFor("Document uploaded. Awaiting admin review.");
  // The upload's own answer supplies the new state: its "pending" is shown in capitals, and its
  // document address makes the link appear.
  app.tester.expectText("PENDING");
  app.tester.expectText("View document");
}

TEST_F(Verification, RefusedFilesSendNothing) {
  // One entry for each of the three taps below, in that order: an empty file, bytes of a kind that
  // is not accepted, and a cancelled dialog.
  files.picks = {Json::array({writeFile(dir, "empty.pdf", "")}), Json::array({writeFile(dir, "a.zip", "PK\x03\x04")}),
                 Json()};
  open();
  app.tester.tap(byText("National ID"));
  app.waitFor("The selected file is empty.");
  app.tester.tap(byText("National ID"));
  app.waitFor("The selected file is not an image (JPEG, PNG, WebP, GIF or BMP) or a PDF document.");
  app.tester.tap(byText("National ID"));  // cancelled
  app.settle();
  // A refusal and a cancel must both end before the network, so the upload address has seen
  // nothing after three attempts.
  EXPECT_TRUE(app.server.requestsTo("POST", "/api/v1/verifications/upload").empty());
}

TEST_F(Verification, RejectedSubmissionPreviewsImageAndFallsBackForPdfWithoutWritingFiles) {
  app.server.onJson("GET", "/api/v1/verifications/me/latest",
                    {{"status", "rejected"}, {"rejection_reason", "Blurry"}, {"document_url", "/d/1"}});
  // The address returns raw bytes with a content type. The image case comes first; the handler is
  // replaced further down for the PDF.
  app.server.on("GET", "/api/v1/verifications/me/document",
                [](const RecordedRequest&) { return Reply::bytes(kPng, "image/png"); });
  open();
  app.tester.expectText("REJECTED");
  app.tester.expectText("Blurry");
  app.tester.tap(byText("View document"));
  app.waitFor("Verification document");
  EXPECT_TRUE(app.tester.exists(byKind(PrimitiveKind::Image)));
  app.tester.tap(byTooltip("Close"));
  app.settle();

  // Opening the document again has to fetch it again. If the first download were reused, the image
  // would reappear instead of the fallback text.
  app.server.on("GET", "/api/v1/verifications/me/document",
                [](const RecordedRequest&) { return Reply::bytes(kPdf, "application/pdf"); });
  app.tester.tap(byText("View document"));
  app.waitFor("Preview not available (e.g. PDF). Document is uploaded.");
  app.tester.tap(byTooltip("Close"));
  app.settle();
  std::vector<std::string> left;
  // The folder exists because the fixture has just made it. Names returned by GLib belong to the
  // directory handle, so they are copied into left before it is closed.
  GDir* d = g_dir_open(tmp.c_str(), 0, nullptr);
  while (const char* n = g_dir_read_name(d)) left.push_back(n);
  g_dir_close(d);
  // An identity document is private, so both previews must work from memory and leave no copy
  // behind in the temporary folder.
  EXPECT_TRUE(left.empty());

  // Replacing without a "verification_type" sends "national_id".
  files.picks = {Json::array({writeFile(scratch("pdfscan"), "scan.pdf", kPdf)})};
  // Replacing a document uses PUT on the existing one, where a first submission uses POST on the
  // upload address.
  app.server.on("PUT", "/api/v1/verifications/me/document", [](const RecordedRequest& r) {
    EXPECT_EQ(r.queryParam("verification_type"), "national_id");
    return Reply::json({{"status", "pending"}, {"document_url", "/d/2"}});
  });
  app.tester.tap(byText("Update document"));
  app.waitFor("Document updated. Awaiting admin review.");
}

// A reload that fails shows its failure above the upload options and the
// user as not verified; dismissing the failure keeps them unverified until a
// load answers.
TEST_F(Verification, AFailedReloadIsShownUntilDismissed) {
  app.server.onJson("GET", "/api/v1/verifications/me/latest", {{"status", "approved"}});
  open();
  app.waitFor("You are verified");
  app.tester.expectNoText("Upload document");

  app.server.onJson("GET", "/api/v1/verifications/me/latest", {{"detail", "down"}}, 500);
  // Calls the loader directly and runs the main loop until it is done, so the failed state is in
  // place before the page is examined.
  engine::runUntilComplete(app.container().notifier(profile::verificationProvider).loadLatestVerification());
  app.waitFor("Verify your identity");
  app.tester.expectText("APPROVED");  // the record loaded before stays
  // An assertion, because the tap below needs the button to be there.
  ASSERT_TRUE(app.tester.exists(byTooltip("Dismiss")));
  app.tester.tap(byTooltip("Dismiss"));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byTooltip("Dismiss")));
  // Dismissing removes the message but must not bring back the verified view: the last load still
  // failed.
  app.tester.expectText("Verify your identity");

  // A load that succeeds is what restores the verified view.
  app.server.onJson("GET", "/api/v1/verifications/me/latest", {{"status", "approved"}});
  engine::runUntilComplete(app.container().notifier(profile::verificationProvider).loadLatestVerification());
  app.waitFor("You are verified");
}

TEST_F(Verification, UnreachableServerNamesTheConnection) {
  files.picks = {Json::array({writeFile(dir, "id.png", kPng)})};
  open();
  // Set after open(), so that the failure falls on the upload and not on the page's first load.
  app.server.failNext(1, 0);
  app.tester.tap(byText("Driving License"));
  // The message is expected in two places. The wait lasts until at least two are visible, and the
  // exact count afterwards rules out a third.
  app.tester.pumpUntil([&] { return app.tester.count(byTextContaining("Cannot reach server.")) >= 2; });
  EXPECT_EQ(app.tester.count(byText("Cannot reach server. Ensure the API is running and CORS allows requests from this "
                                    "origin.")),
            2);
}

// ---- account data ----------------------------------------------------------------

TEST(AccountData, ExportIsSavedWhereTheUserPicksUnderTheDatedName) {
  AccountsApp app;
  // The suggested file name carries the current date, so the clock has to be set before the export
  // is pressed.
  app.tester.clock().setNow(engine::TimePoint(std::chrono::milliseconds(1772712000000)));
  FileSelector files;
  const std::string dir = scratch("export");
  app.server.on("GET", "/api/v1/account/export", [](const RecordedRequest&) {
    return Reply::bytes(
        "PK\x03\x04"
        "package",
        "application/zip");
  });
  app.signIn(user(1, "farmer"));
  app.start(appRoutes(), "/settings/account-data");
  // Saving is answered with one path string, not an array, and the page must write the package to
  // exactly that path.
  files.picks = {Json(dir + "/quorvel-account-2026-03-05.quorvel")};
  app.tester.tap(byText("Export .quorvel"));
  app.waitFor("Saved account package\n" + dir + "/quorvel-account-2026-03-05.quorvel");
  ASSERT_EQ(files.calls.size(), 1u);
  EXPECT_EQ(files.calls[0].method, "save");
  // The name comes from the app's clock through the dated file name rule, not from the answer
  // queued in picks.
  EXPECT_EQ(files.calls[0].args["suggestedName"], "quorvel-account-2026-03-05.quorvel");
  gchar* saved = nullptr;
  gsize length = 0;
  // After a successful read the buffer belongs to the test and is released with g_free. The
  // comparison uses the length, so it covers precisely the bytes on disk.
  ASSERT_TRUE(g_file_get_contents((dir + "/quorvel-account-2026-03-05.quorvel").c_str(), &saved, &length, nullptr));
  EXPECT_EQ(std::string(saved, length),
            "PK\x03\x04"
            "package");
  g_free(saved);

  // No pick is left for this second export, so a dialog would report a cancel. The message
  // expected below therefore has to come from the empty body.
  app.server.on("GET", "/api/v1/account/export",
                [](const RecordedRequest&) { return Reply::bytes("", "application/zip"); });
  app.tester.tap(byText("Export .quorvel"));
  app.waitFor("Export failed: Empty export response");
}

// A double click and a press while it downloads export once, and the
// import waits for it.
TEST(AccountData, AnExportRunsOnceAndHoldsTheImport) {
  AccountsApp app;
  FileSelector files;
  // Holds the download open, so that the state of both buttons can be checked in the middle of it.
  bool released = false;
  app.server.on("GET", "/api/v1/account/export", [&](const RecordedRequest&) {
    return Reply::bytes("PK\x03\x04", "application/zip").until([&] { return released; });
  });
  app.signIn(user(1, "farmer"));
  app.start(appRoutes(), "/settings/account-data");
  files.picks = {Json(scratch("export-once") + "/package.quorvel")};
  app.tester.tapTwice(byText("Export .quorvel"));
  app.waitForRequests("GET", "/account/export");
  // The label changes while the export runs, so the busy button has to be looked up by its new
  // text.
  app.tester.tapWhileBusy(byText("Exporting…"));
  EXPECT_FALSE(app.tester.isEnabled(byText("Import .quorvel")));
  released = true;
  app.waitForContaining("Saved account package");
  // The import must be released again once the export has ended, not stay blocked for as long as
  // the page is open.
  EXPECT_TRUE(app.tester.isEnabled(byText("Import .quorvel")));
  EXPECT_EQ(app.server.requestsTo("GET", "/api/v1/account/export").size(), 1u);
}

TEST(AccountData, ImportShowsCountsWarningsAndTemporaryPasswords) {
  AccountsApp app;
  FileSelector files;
  const std::string dir = scratch("import");
  app.server.on("POST", "/api/v1/account/import", [](const RecordedRequest& r) {
    EXPECT_NE(r.body.find("filename=\"farm.quorvel\""), std::string::npos);
    // Sent as raw text because nlohmann::json sorts object keys and would put "farms" before
    // "products", which would make the order check below meaningless. The stray 7 among the
    // passwords must be passed over without spoiling the import.
    return Reply::text(R"({"created": {"products": 5, "farms": 2}, "warnings": ["2 images missing"],
                           "team_temp_passwords": [{"email": "g@x.mw", "temp_password": "Xy12ab"}, 7]})");
  });
  app.signIn(user(1, "farmer"));
  app.start(appRoutes(), "/settings/account-data");
  // The literal is split on purpose: a hex escape takes in as many hex digits as follow, so
  // "\x04data" in one piece would swallow the d and the a.
  files.picks = {Json::array({writeFile(dir, "farm.quorvel",
                                        "PK\x03\x04"
                                        "data")})};
  app.tester.tap(byText("Import .quorvel"));
  app.settle();
  app.tester.expectText("Import account data?");
  app.tester.tap(byText("Continue"));
  app.waitFor("Import completed");
  app.tester.expectText("Last import");
  auto chips = app.tester.visibleTexts();
  auto products = std::find(chips.begin(), chips.end(), "products: 5");
  auto farms = std::find(chips.begin(), chips.end(), "farms: 2");
  // Both chips must be found before their positions are compared. If "farms: 2" were missing, its
  // iterator would be the end, and the order check would pass.
  ASSERT_NE(products, chips.end());
  ASSERT_NE(farms, chips.end());
  EXPECT_LT(products, farms);  // in the order received
  app.tester.expectText("• 2 images missing");
  // This entry has an e-mail address but no name, so "Employee" takes the name's place.
  app.tester.expectText("Employee · g@x.mw\nPassword: Xy12ab");
}

TEST(AccountData, TemporaryPasswordsShowEvenWithoutCreatedRows) {
  AccountsApp app;
  FileSelector files;
  const std::string dir = scratch("import2");
  // "created" is empty, which alone would count as no content. The password entry must bring up
  // the summary, as the passwords would otherwise be lost to the farmer.
  app.server.onJson(
      "POST", "/api/v1/account/import",
      {{"created", Json::object()},
       {"team_temp_passwords", {{{"full_name", "Grace"}, {"email", "g@x.mw"}, {"temp_password", "Q9"}}}}});
  app.signIn(user(1, "farmer"));
  app.start(appRoutes(), "/settings/account-data");
  // The same kind of package under a .zip name, to check that the import accepts that ending too.
  files.picks = {Json::array({writeFile(dir, "farm.zip",
                                        "PK\x03\x04"
                                        "data")})};
  app.tester.tap(byText("Import .quorvel"));
  app.settle();
  app.tester.tap(byText("Continue"));
  app.waitFor("Import completed");
  app.tester.expectText("Grace · g@x.mw\nPassword: Q9");
  app.tester.expectText("New team member temporary passwords");
}

// ---- settings ----------------------------------------------------------------------

TEST(Settings, EveryLinkOpensItsPage) {
  // Pairs the text of a settings row with a text that proves its page has opened. For stubbed
  // pages that is "at " and the location.
  struct Link {
    const char* row;
    const char* shows;
  };
  const std::vector<Link> links = {
      {"Edit Profile", "Edit Profile"},
      {"Veterinarian credentials", "at /profile/vet-credential"},
      {"Farm team", "Your farm team"},
      {"Export & import data", "Account package"},
      {"Notification preferences", "at /engagement/notification-preferences"},
      {"Achievements", "at /engagement/achievements"},
      {"Daily log reminders", "at /engagement/log-reminders"},
      {"Sync history", "at /settings/sync-logs"},
      {"Sync conflicts", "at /conflicts/resolve?entity_type=farms&entity_id="},
      {"Help & User Guide", "Getting Started"},
      {"Privacy Policy", "What we collect"},
      {"Terms of Service", "Acceptable use"},
  };
  // A new app for each link, so that neither the scroll position nor the navigation history of one
  // carries over to the next.
  for (const auto& link : links) {
    AccountsApp app;
    // Registered for every link, though just the edit page and the farm team page need an answer
    // to show their content.
    app.server.onJson("GET", "/api/v1/users/me", {{"id", 1}, {"full_name", "Ada"}, {"role", "farmer"}});
    app.server.onJson("GET", "/api/v1/farmer-team/members", {{"items", Json::array()}});
    app.signIn(user(1, "farmer"));
    app.start(appRoutes(), "/settings");
    // Lower rows may lie outside the visible part of the list and have to be brought into view
    // before they can be tapped.
    app.tester.scrollUntilVisible(byText(link.row), byKind(PrimitiveKind::Scroll).first());
    app.tester.tap(byText(link.row));
    app.waitFor(link.shows);
    // Going back must land on Settings, so a link has to open its page on top and not in place of
    // it.
    app.tester.back();
    app.settle();
    EXPECT_TRUE(app.tester.exists(byText("Settings"))) << link.row;
  }
}

TEST(Settings, RowsFollowTheRole) {
  struct Case {
    std::string role;
    bool verified;
    std::vector<std::string> shown, hidden;
  };
  // Each case lists rows that must be present and rows that must be absent. The verified flag is
  // part of it: a verified farmer reads "Account verified", while a verified moderator gets the
  // staff wording.
  const std::vector<Case> cases = {
      {"customer", false, {"Favorites", "Not verified"}, {"Daily log reminders", "Farm team"}},
      {"farmer",
       true,
       {"Daily log reminders", "Account verified", "Apply as a certified veterinarian"},
       {"Favorites", "AI contribution opt-in"}},
      {"moderator", true, {"Staff account – premium verification"}, {"Favorites", "Farm team"}},
      {"admin", false, {"Not verified"}, {"Export & import data"}},
      {"farm_employee", false, {"Employer account"}, {"Favorites", "Daily log reminders", "Farm team"}},
  };
  for (const auto& c : cases) {
    AccountsApp app;
    // Answers the same for every role, so a customer or farmer must be kept from the employee view
    // by the role and not by this answer.
    app.server.onJson("GET", "/api/v1/farmer-team/context", {{"is_employee", true}, {"owner_name", "Chikondi"}});
    auto u = user(1, c.role);
    u.isVerified = c.verified;
    // Removes the address for every case, which is what the "Not set" check at the end of the loop
    // relies on.
    u.email.reset();
    app.signIn(u);
    app.start(appRoutes(), "/settings");
    // The employer's part depends on an answer from the server, so the rows may be checked only
    // after it has arrived.
    if (c.role == "farm_employee") app.waitFor("Employer account");
    for (const auto& s : c.shown) EXPECT_TRUE(app.tester.exists(byText(s))) << c.role << ": " << s;
    for (const auto& h : c.hidden) EXPECT_FALSE(app.tester.exists(byText(h))) << c.role << ": " << h;
    EXPECT_TRUE(app.tester.exists(byText("Not set"))) << c.role;
  }
}

TEST(Settings, PasswordFormValidatesAndKeepsInputOnFailure) {
  AccountsApp app;
  app.signIn(user(1, "customer"));
  app.server.onJson("POST", "/api/v1/auth/password/change", {{"detail", "Current password is incorrect"}}, 400);
  app.start(appRoutes(), "/settings");
  app.tester.enterText(byFieldLabel("Current Password"), "old");
  // Five characters, one short of the minimum. The confirmation is still empty, so one press must
  // bring up both errors.
  app.tester.enterText(byFieldLabel("New Password"), "12345");
  app.tester.tap(byText("Change Password").last());
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("New Password")), "Min 6 characters");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Confirm Password")), "Passwords do not match");
  // Six characters is the shortest password accepted, which pins the limit from the other side.
  app.tester.enterText(byFieldLabel("New Password"), "123456");
  app.tester.enterText(byFieldLabel("Confirm Password"), "123456");
  app.tester.tap(byText("Change Password").last());
  app.waitFor("Error: Current password is incorrect");
  // What was typed must survive a refusal by the server, so that the user can correct one field
  // without filling in the rest.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Current Password")), "old");
  // The first recorded request already holds "123456", which shows that the attempt with five
  // characters was never sent. The confirmation is checked on the page and is not part of the
  // body.
  EXPECT_EQ(app.server.requestsTo("POST", "/api/v1/auth/password/change")[0].json(),
            (Json{{"current_password", "old"}, {"new_password", "123456"}}));
}

// Two clicks in one frame (one dialog where there is one), then a press
// while the request runs: one password change, one deletion request.
TEST(Settings, EachRequestRunsOnceForADoubleClickAndAPressWhileItRuns) {
  // press fills in what is needed and makes the double click that sends the request; control is
  // the widget pressed again while it runs. The finders are built before any app exists, so they
  // are looked up when used.
  struct Case {
    const char* path;
    engine::Finder control;
    std::function<void(AccountsApp&)> press;
  };
  const Case cases[] = {
      {"/auth/password/change", byText("Change Password").last(),
       [](AccountsApp& app) {
         app.tester.enterText(byFieldLabel("Current Password"), "old");
         app.tester.enterText(byFieldLabel("New Password"), "123456");
         app.tester.enterText(byFieldLabel("Confirm Password"), "123456");
         app.tester.tapTwice(byText("Change Password").last());
       }},
      {"/users/me/request-deletion", byText("Request account deletion"),
       [](AccountsApp& app) {
         app.tester.scrollUntilVisible(byText("Request account deletion"), byKind(PrimitiveKind::Scroll).first());
         app.tester.tapTwice(byText("Request account deletion"));
         app.settle();
         // Two clicks on the row must not stack two dialogs, and a single "Cancel" on screen shows
         // that there is one.
         EXPECT_EQ(app.tester.count(byText("Cancel")), 1);
         app.tester.tapTwice(byText("Request deletion"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    AccountsApp app;
    app.signIn(user(1, "customer"));
    bool released = false;
    app.server.on("POST", std::string("/api/v1") + c.path, [&](const RecordedRequest&) {
      return Reply::json({{"ok", true}}).until([&] { return released; });
    });
    app.start(appRoutes(), "/settings");
    c.press(app);
    // The request must have reached the server before the next press; otherwise that press would
    // not be testing the busy state.
    app.waitUntil([&] { return app.requestsTo("POST", c.path) == 1; });
    app.tester.tapWhileBusy(c.control);
    released = true;
    // Gives a second request time to appear after the first has been answered, before the final
    // count.
    app.settle();
    EXPECT_EQ(app.requestsTo("POST", c.path), 1u);
  }
}

TEST(Settings, CancellingDialogsSendsNothingAndDeletionIsRequested) {
  AccountsApp app;
  app.signIn(user(1, "customer"));
  app.server.onJson("POST", "/api/v1/users/me/request-deletion", {{"ok", true}});
  app.start(appRoutes(), "/settings");
  app.tester.scrollUntilVisible(byText("Request account deletion"), byKind(PrimitiveKind::Scroll).first());
  app.tester.tap(byText("Request account deletion"));
  app.settle();
  app.tester.tap(byText("Cancel"));
  app.settle();
  app.tester.tap(byText("Logout"));
  app.settle();
  app.tester.tap(byText("Cancel"));
  app.settle();
  // Only the start-up session check of the stored session goes out.
  for (const auto& r : app.server.requests()) EXPECT_EQ(r.path, "/api/v1/auth/me");
  // Cancelling the logout must leave the session as it was, not just close the dialog.
  EXPECT_TRUE(app.container().read(authProvider).isAuthenticated);
  // The same row has to work again after an earlier cancel, and this time the confirmed dialog
  // does send the request.
  app.tester.tap(byText("Request account deletion"));
  app.settle();
  app.tester.tap(byText("Request deletion"));
  app.waitFor("Deletion requested. A super admin will review.");
}

TEST(Settings, EmployeeSeesTheBannerAfterSigningInAndSignOutClearsPerUserState) {
  AccountsApp app;
  // Answers by the token in the request, so the result shows whose session asked: the employee's
  // token gives the employee view, and any other, or none, does not.
  app.server.on("GET", "/api/v1/farmer-team/context", [&](const RecordedRequest& r) {
    const bool employee = r.headers.get("Authorization").value_or("") == "Bearer employee-token";
    return Reply::json({{"is_employee", employee},
                        {"owner_name", employee ? Json("Chikondi") : Json(nullptr)},
                        {"owner_farmer_id", 1}});
  });
  app.server.onJson("GET", "/api/v1/verifications/me/latest", {{"status", "approved"}});
  // The farmer adds the employee, then signs out.
  app.server.onJson("POST", "/api/v1/farmer-team/members", {{"id", 2}}, 201);
  app.signIn(user(1, "farmer"));
  app.start(appRoutes(), "/settings");
  (void)engine::runUntilComplete(app.container()
                                     .read(apiClientProvider)
                                     ->post("/farmer-team/members", Json{{"full_name", "Grace"},
                                                                         {"email", "g@x.mw"},
                                                                         {"password", "secret1"},
                                                                         {"permissions", {"farms.view"}},
                                                                         {"job_title", nullptr}}));
  (void)app.container().read(farmer_team::teamContextProvider);
  // By now the farmer's team context has been requested, and it says that this user is no
  // employee. If it outlived the sign-out, the employee would later miss the banner.
  app.settle();
  app.tester.scrollUntilVisible(byText("Logout"), byKind(PrimitiveKind::Scroll).first());
  app.tester.tap(byText("Logout"));
  app.settle();
  // The open dialog adds a second "Logout" to the one on the page, and last() picks the dialog's
  // button.
  app.tester.tap(byText("Logout").last());
  app.waitFor("at /login");

  // The employee signs in with the account the farmer made.
  engine::runUntilComplete(TokenStorage::saveTokens("employee-token", 3600, "r", 30, true));
  // The employee's token was stored just before, so requests made from here on carry it, and the
  // context answer above turns on it.
  app.signIn(user(2, "farm_employee", "Grace"));
  // Used up to the sign-out below. After that the test asks the container again, so it reads
  // whichever notifier is then current.
  auto& verification = app.container().notifier(profile::verificationProvider);
  engine::runUntilComplete(verification.loadLatestVerification());
  // Makes sure there is something to clear: without an approved state here, the comparison with an
  // empty one at the end would prove nothing.
  EXPECT_TRUE(verification.state().isVerified());
  app.router().go("/settings");
  app.waitFor("Employer account");
  app.tester.expectText("Chikondi");

  // Signing out clears both for whoever signs in next.
  app.tester.scrollUntilVisible(byText("Logout"), byKind(PrimitiveKind::Scroll).first());
  app.tester.tap(byText("Logout"));
  app.settle();
  app.tester.tap(byText("Logout").last());
  app.waitFor("at /login");
  // Equal to a default state, so no trace of the employee's approval may be left for the next
  // user.
  EXPECT_EQ(app.container().notifier(profile::verificationProvider).state(), profile::VerificationState{});
  // Made anew: whatever it holds now was not fetched for the employee.
  app.waitUntil([&] { return !app.container().read(farmer_team::teamContextProvider).isLoading(); });
  // Read once the provider has stopped loading, since before that there need be no value to look
  // at.
  auto context = app.container().read(farmer_team::teamContextProvider);
  // Stops here if the load failed, because the checks below look inside the value.
  ASSERT_TRUE(context.hasValue());
  EXPECT_FALSE(context.value()->isEmployee);
  EXPECT_FALSE(context.value()->ownerName);
}

}  // namespace
}  // namespace hub
