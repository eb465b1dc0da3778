// Creating and editing a farm, with its logo, against the fake back end.

#include <atomic>

#include "core/offline/sync_providers.h"
#include "tests/farms/farm_test_support.h"

namespace hub::farms_test {
namespace {

using namespace engine;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Fills in just the two fields the form will not submit without, leaving the optional ones for
// each test to set. The defaults "Hill Farm" and "Zomba" turn up again in the expected request
// body of the online test, so they must change together.
void fillRequired(AppHarness& app, const std::string& name = "Hill Farm", const std::string& location = "Zomba") {
  app.tester.enterText(byFieldLabel("Farm Name *"), name);
  app.tester.enterText(byFieldLabel("Location *"), location);
}

// Works only while the form has no logo, because the button then reads "Add logo". Once a logo is
// set it reads "Change logo", and a test has to tap that itself. The caller needs a FileSelector
// with a file in `picks` beforehand. The settle between the taps lets the source choices appear.
void pickLogo(AppHarness& app) {
  app.tester.tap(byText("Add logo"));
  app.settle();
  app.tester.tap(byText("Choose from Gallery"));
  app.settle();
}

// Fields left blank go out as explicit nulls rather than being left out, and typed text is turned
// into numbers: "12.5" in Latitude is sent as 12.5.
TEST(CreateFarm, OnlineSendsTheTypedFieldsAndNullsForEmptyOnes) {
  AppHarness app("farmer", kWithLocalFarms);
  app.server.onJson("POST", "/api/v1/farmers/farms", {{"id", 3}});
  app.go("/farms/new");
  app.settle();
  fillRequired(app);
  app.tester.enterText(byFieldLabel("Latitude"), "12.5");
  app.tester.tap(byText("Create Farm"));
  app.waitFor("Farm created successfully");
  auto posts = app.sent("POST", "/farmers/farms");
  ASSERT_EQ(posts.size(), 1u);
  // Comparing the whole object makes an unexpected key fail too. With no logo picked, the create
  // body has no logo_url at all, whereas an edit sends that key as null.
  EXPECT_EQ(posts[0].json(), (Json{{"name", "Hill Farm"},
                                   {"description", nullptr},
                                   {"location", "Zomba"},
                                   {"latitude", 12.5},
                                   {"longitude", nullptr},
                                   {"total_area", nullptr}}));
  EXPECT_TRUE(app.sql("SELECT id FROM farms").empty());  // nothing kept locally
}

// Four bad inputs are tried one after another on the same form: empty required fields, a negative
// area, a latitude that is no number, and a logo that is no image. The checks at the end cover all
// of them together.
TEST(CreateFarm, BadInputGetsAMessageAndSendsNothing) {
  AppHarness app("farmer", kWithLocalFarms);
  FileSelector files;
  // The name ends in .png but the content is plain text, so a check of the extension alone would
  // let it through.
  files.picks = {writeFile(scratchFolder("files"), "notes.png", "just text")};
  app.go("/farms/new");
  app.settle();
  app.tester.tap(byText("Create Farm"));
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Farm Name *")), "Please enter farm name");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Location *")), "Please enter location");

  fillRequired(app);
  app.tester.enterText(byFieldLabel("Total Area (acres)"), "-2");
  app.tester.tap(byText("Create Farm"));
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Total Area (acres)")), "Total area cannot be negative");

  // The negative area is cleared first, so that the latitude is the only bad value left when the
  // form is submitted again.
  app.tester.enterText(byFieldLabel("Total Area (acres)"), "");
  app.tester.enterText(byFieldLabel("Latitude"), "abc");
  app.tester.tap(byText("Create Farm"));
  // This message is looked for on the page, not as the field's own error text as with the checks
  // above.
  app.waitFor("Error: Invalid number: abc");

  pickLogo(app);
  app.tester.expectText("The selected file is not an image (JPEG, PNG, WebP, GIF or BMP).");
  app.tester.expectText("Add logo");  // nothing was taken

  EXPECT_TRUE(app.sent("POST", "/farmers/farms").empty());
  EXPECT_TRUE(app.sent("POST", "/upload/image").empty());
  EXPECT_TRUE(app.sql("SELECT id FROM farms").empty());
}

// Three uploads are made, and only the first is answered with a usable address. The farm created
// at the end must still carry that one, which shows that a failed replacement does not disturb the
// logo already held.
TEST(CreateFarm, ALogoIsUploadedAsMultipartAndItsAddressSent) {
  AppHarness app("farmer", kWithLocalFarms);
  FileSelector files;
  const auto dir = scratchFolder("files");
  // One file for each time the chooser is used. They are taken from the front: the first upload is
  // expected to be named hen.png.
  files.picks = {writeFile(dir, "hen.png", pngBytes()), writeFile(dir, "hen2.png", pngBytes()),
                 writeFile(dir, "hen3.png", pngBytes())};
  app.server.on("POST", "/api/v1/upload/image", [](const RecordedRequest& r) {
    // Searched for rather than compared, because a multipart content type also carries a boundary
    // that differs between requests.
    EXPECT_NE(r.headers.get("Content-Type").value_or("").find("multipart/form-data"), std::string::npos);
    EXPECT_NE(r.body.find("name=\"file\""), std::string::npos);
    EXPECT_NE(r.body.find("filename=\"hen.png\""), std::string::npos);
    return Reply::json({{"url", "/media/hen.png"}});
  });
  app.server.onJson("POST", "/api/v1/farmers/farms", {{"id", 3}});
  app.go("/farms/new");
  app.settle();
  pickLogo(app);
  // The upload starts as soon as the image is picked, before the form has been filled in or
  // submitted.
  app.waitForRequests("POST", "/upload/image");
  app.tester.expectText("Change logo");
  app.tester.expectText("Remove");

  // An answer without an address fails and keeps the logo the form had.
  app.server.onJson("POST", "/api/v1/upload/image", Json::object());
  // Tapped step by step because pickLogo looks for "Add logo", which is no longer shown.
  app.tester.tap(byText("Change logo"));
  app.settle();
  app.tester.tap(byText("Choose from Gallery"));
  app.waitFor("Logo upload failed: No URL returned from upload");
  // Nor is a number an address.
  app.server.onJson("POST", "/api/v1/upload/image", {{"url", 42}});
  // Counted before the tap because the failure text from the last attempt may still be on screen,
  // and waiting for the text alone could then succeed at once. Two uploads have been made by now,
  // so the wait below is for the third.
  const size_t uploads = app.requestsTo("POST", "/upload/image");
  app.tester.tap(byText("Change logo"));
  app.settle();
  app.tester.tap(byText("Choose from Gallery"));
  app.waitForRequests("POST", "/upload/image", uploads + 1);
  app.waitFor("Logo upload failed: No URL returned from upload");

  fillRequired(app);
  app.tester.tap(byText("Create Farm"));
  app.waitFor("Farm created successfully");
  EXPECT_EQ(app.sent("POST", "/farmers/farms")[0].json()["logo_url"], "/media/hen.png");
}

// A pick runs alone until its upload answers: its button, the preview and
// Remove wait meanwhile, so no second chooser opens and nothing more is sent.
TEST(CreateFarm, APickRunsAloneUntilItsUploadAnswers) {
  AppHarness app("farmer", kWithLocalFarms);
  FileSelector files;
  const auto dir = scratchFolder("files");
  files.picks = {writeFile(dir, "hen.png", pngBytes()), writeFile(dir, "hen2.png", pngBytes())};
  // Atomic so that the test can set it while the held reply's condition is read on another thread.
  std::atomic<bool> answer{false};
  app.server.on("POST", "/api/v1/upload/image", [&](const RecordedRequest&) {
    // The reply is held back until `answer` turns true, which keeps the upload open while the taps
    // below are made.
    return Reply::json({{"url", "/media/hen.png"}}).until([&] { return answer.load(); });
  });
  app.go("/farms/new");
  app.settle();
  // The double tap checks the moment before the chooser appears; the taps further down check the
  // time while the upload is open.
  app.tester.tapTwice(byText("Add logo"));
  app.settle();
  app.tester.tap(byText("Choose from Gallery"));
  app.waitForRequests("POST", "/upload/image");
  app.tester.tapWhileBusy(bySemanticsLabel("Change logo"));  // the preview
  app.tester.tapWhileBusy(byText("Change logo"));
  app.tester.tapWhileBusy(byText("Remove"));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Choose from Gallery")));
  answer = true;
  // Remove becoming enabled marks the end of the pick. Counting earlier could miss a second pick
  // that was only waiting for the first to finish.
  app.waitUntil([&] { return app.tester.isEnabled(byText("Remove")); });
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/upload/image"), 1u);
  // Two files were queued and one was used. Had another chooser got through, the second file could
  // have been taken as well.
  EXPECT_EQ(files.picks.size(), 1u);
  app.tester.expectText("Change logo");  // the upload's address kept: Remove is offered
}

// Follows one farm through both stages. Offline, the form stores a pending row whose logo is a
// local file. The sync then uploads that file first, sends the farm with the address it got back,
// and writes that address into the row in place of the file.
TEST(CreateFarm, OfflineKeepsTheFarmAndItsLogoLocallyAndTheSyncUploadsBoth) {
  AppHarness app("farmer", kWithLocalFarms);
  FileSelector files;
  files.picks = {writeFile(scratchFolder("files"), "hen.png", pngBytes())};
  app.network().current = LinkKind::none;
  app.go("/farms/new");
  app.settle();
  app.server.failNext(1, 0);  // the logo's upload finds no network
  pickLogo(app);
  app.waitForContaining("Logo upload failed: ");
  app.tester.expectText("Change logo");  // the picked image stays in the preview
  fillRequired(app);
  app.tester.enterText(byFieldLabel("Total Area (acres)"), "2.5");
  app.tester.tap(byText("Create Farm"));
  app.waitFor("Farm saved locally. Logo uploads when you are online.");
  EXPECT_TRUE(app.sent("POST", "/farmers/farms").empty());
  auto rows = app.sql("SELECT status, sync_status, total_area, logo_url FROM farms");
  ASSERT_EQ(rows.size(), 1u);
  // The create request of the online test has no status, so a locally stored farm has to be given
  // "active" on the device.
  EXPECT_EQ(rows[0]["status"], "active");
  EXPECT_EQ(rows[0]["sync_status"], "pending");
  EXPECT_EQ(rows[0]["total_area"], 2.5);
  const std::string kept = rows[0]["logo_url"];
  // rfind with a start position of 0 can only match at the very beginning, so this is a prefix
  // test. The value is printed if it fails.
  ASSERT_EQ(kept.rfind("file://", 0), 0u) << kept;

  app.server.onJson("POST", "/api/v1/upload/image", {{"url", "/media/logo-9.png"}});
  // Echoes the posted farm with an id added, so the logo address in the answer is the one the sync
  // itself sent.
  app.server.on("POST", "/api/v1/farmers/farms", [](const RecordedRequest& r) {
    Json b = r.json();
    b["id"] = 44;
    return Reply::json(b);
  });
  app.network().current = LinkKind::wifi;
  // Started without waiting for its end; the waits below follow its progress, first by the request
  // and then by the stored row.
  engine::detach(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::pushOnly));
  app.waitForRequests("POST", "/farmers/farms");
  ASSERT_EQ(app.sent("POST", "/upload/image").size(), 2u);  // the failed one and the sync's
  EXPECT_EQ(app.sent("POST", "/farmers/farms")[0].json()["logo_url"], "/media/logo-9.png");
  // The server sees the request before its answer is written to the row, so the row is given time
  // to become "synced" before its logo address is read.
  app.tester.pumpUntil([&] { return app.sql("SELECT sync_status FROM farms")[0]["sync_status"] == "synced"; });
  EXPECT_EQ(app.sql("SELECT logo_url FROM farms")[0]["logo_url"], "/media/logo-9.png");
}

// Chosen to show up losses in an edit: the status is not the "active" a new farm gets, description
// is null, longitude is missing altogether, and the area is a whole number.
Json storedFarm() {
  return {{"id", 8},           {"name", "Hill Farm"}, {"description", nullptr}, {"location", "Zomba"},
          {"latitude", -15.4}, {"total_area", 40},    {"status", "archived"},   {"logo_url", "/media/old.png"}};
}

// The edit sends the full farm, including what the user did not touch: "archived" must come back
// unchanged, and the longitude missing from the loaded farm goes out as null. A removed logo is
// sent as null rather than left out.
TEST(EditFarm, LoadsTheFarmAndSendsAllEightKeysWithARemovedLogoAsNull) {
  AppHarness app("farmer", kWithLocalFarms);
  app.server.onJson("GET", "/api/v1/farmers/farms/8", storedFarm());
  app.server.onJson("PUT", "/api/v1/farmers/farms/8", storedFarm());
  app.go("/farms/8/edit");
  app.settle();
  app.waitFor("Update Farm");
  // A whole number is shown without decimals, and the null description below becomes an empty
  // field rather than the word "null".
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Total Area (acres)")), "40");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Description")), "");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Latitude")), "-15.4");
  app.tester.tap(byText("Remove"));
  app.settle();
  app.tester.expectText("Add logo");
  app.tester.tap(byText("Update Farm"));
  app.waitFor("Farm updated successfully");
  auto puts = app.sent("PUT", "/farmers/farms/8");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].json(), (Json{{"name", "Hill Farm"},
                                  {"description", nullptr},
                                  {"location", "Zomba"},
                                  {"latitude", -15.4},
                                  {"longitude", nullptr},
                                  {"total_area", 40.0},
                                  {"status", "archived"},
                                  {"logo_url", nullptr}}));
}

// Without loaded values there is no form and so no save button, which keeps blank fields from
// being written over the stored farm. After a successful retry, a refused save must leave the
// typed text in place.
TEST(EditFarm, AFailedLoadShowsRetryAndCannotOverwriteTheFarm) {
  AppHarness app("farmer", kWithLocalFarms);
  app.server.onJson("GET", "/api/v1/farmers/farms/8", {{"detail", "Farm service down"}}, 503);
  app.go("/farms/8/edit");
  app.settle();
  app.waitFor("Retry");
  EXPECT_TRUE(app.tester.exists(byTextContaining("Failed to load farm: GET /farmers/farms/8")));
  EXPECT_FALSE(app.tester.exists(byText("Update Farm")));
  app.server.onJson("GET", "/api/v1/farmers/farms/8", storedFarm());
  app.tester.tap(byText("Retry"));
  app.waitFor("Update Farm");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Farm Name *")), "Hill Farm");
  // Checked before the save below, so it shows that loading and retrying by themselves write
  // nothing.
  EXPECT_TRUE(app.sent("PUT", "/farmers/farms/8").empty());

  app.server.onJson("PUT", "/api/v1/farmers/farms/8", {{"detail", "Name taken"}}, 400);
  app.tester.enterText(byFieldLabel("Farm Name *"), "Vale");
  app.tester.tap(byText("Update Farm"));
  app.waitForContaining("Error: PUT /farmers/farms/8");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Farm Name *")), "Vale");  // the form stays
}

}  // namespace
}  // namespace hub::farms_test

namespace hub::farms_test {
namespace {

TEST(FarmPush, ALogoCopyThatIsGoneOrNotOursIsDroppedAndTheFarmStillGoesUp) {
  AppHarness app("farmer", kWithLocalFarms);
  // This file does exist, so only its place outside the app's logo folder can rule it out. The
  // other row is the opposite case: a path inside that folder with no file behind it.
  const auto elsewhere = writeFile(scratchFolder("elsewhere"), "hen.png", pngBytes());
  // A copy that vanished, and an address outside the app's own copies.
  app.sql(
      "INSERT INTO farms (id, name, status, logo_url, sync_status, local_version, created_at, updated_at, "
      "owner_user_id) "
      "VALUES ('gone', 'Gone logo', 'active', ?, 'pending', 1, 1, 1, 1), "
      "('other', 'Other file', 'active', ?, 'pending', 1, 1, 2, 1)",
      {"file://" + std::string(std::getenv("QH_DATABASE_DIR")) + "/farm_logos/missing.png", "file://" + elsewhere});
  // Gives the two farms different server ids, 60 and then 61.
  int next = 60;
  app.server.on("POST", "/api/v1/farmers/farms", [&](const RecordedRequest& r) {
    Json b = r.json();
    b["id"] = next++;
    return Reply::json(b);
  });
  // Runs the whole pass before going on, so the checks below need no waits.
  runUntilComplete(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::pushOnly));
  auto posts = app.sent("POST", "/farmers/farms");
  ASSERT_EQ(posts.size(), 2u);
  // The key must be missing altogether; a null would fail here too.
  for (const auto& p : posts) EXPECT_FALSE(p.json().contains("logo_url")) << p.body;
  EXPECT_TRUE(app.sent("POST", "/upload/image").empty());
  // The logo is dropped from the stored rows as well as from the requests, and losing it does not
  // keep either farm from being marked as synced.
  for (const auto& row : app.sql("SELECT logo_url, sync_status FROM farms")) {
    EXPECT_TRUE(row["logo_url"].is_null()) << row.dump();
    EXPECT_EQ(row["sync_status"], "synced");
  }
  EXPECT_TRUE(fs::exists(elsewhere));  // never removed: not ours
}

}  // namespace
}  // namespace hub::farms_test
