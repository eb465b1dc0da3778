// The settings page against the console's fake back end: the switches as
// the values read, the secret item that never reaches the screen, one PUT
// per flip, the create and edit dialogs as sent and on failure, the delete
// confirmation and a failing list.

#include <gtest/gtest.h>

#include "tests/admin/settings_backend.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::customSetting;
using hub::admin::testing::kStoredSecret;
using hub::admin::testing::SettingsBackend;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Drives the settings page through a simulated app whose requests are answered by a fake back end.
// A test first shapes the back end's lists, replies or holds, then calls open, acts through the
// tester and compares both the screen and the recorded requests. The platform configuration and
// the custom settings come from two separate lists, and a successful save is followed by a fresh
// load. Because the page loads as soon as it is opened, whatever the first load should see has to
// be in place before open.
struct SettingsScreen {
  explicit SettingsScreen(const std::string& role = "admin") : app(role), backend(app) {}
  // Waits for the request first and for the loading text to vanish second. In the other order the
  // wait could end before the page had begun to load. It does not require success, so the failure
  // test can use it too.
  void open() {
    app.go("/admin/settings");
    app.waitForRequests("GET", "/admin/settings");
    app.waitUntil([&] { return !app.tester.exists(byText("Loading settings\u2026")); });
  }
  std::vector<RecordedRequest> puts() { return app.sent("PUT", "/admin/platform-config"); }
  // The type defaults to boolean because the switch test needs rows that show a switch; the value
  // may be of another JSON type on purpose.
  json item(const std::string& key, json value, const char* type = "boolean") {
    return {{"key", key}, {"value_type", type}, {"value", value}, {"description", "About " + key}};
  }

  // The app has to be declared before the back end, since members are built in declaration order
  // and the back end's constructor takes the app.
  AdminApp app;
  SettingsBackend backend;
};

TEST(AdminSettings, ASwitchIsOnOnlyForTheTextTrueInAnyCase) {
  SettingsScreen screen;
  // A null value and a missing key are different inputs, so the key is erased to get a truly
  // absent value.
  json absent = screen.item("absent", nullptr);
  absent.erase("value");
  screen.backend.config =
      json::array({screen.item("upper", "TRUE"), screen.item("json", true), absent, screen.item("yes", "yes")});
  screen.open();
  const bool expected[] = {true, true, false, false};  // "TRUE", true, absent, "yes"
  // Switches are matched by position, so the expected array must keep the order of the config list
  // above.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(screen.app.tester.isChecked(byKind(PrimitiveKind::Switch).at(i)), expected[i]);
  }
  // The heading and the empty custom list.
  screen.app.tester.expectText("Custom settings");
  screen.app.tester.expectText("No custom settings");
}

TEST(AdminSettings, TheSecretNeverReachesTheScreenAndABlankSaveKeepsIt) {
  // The secret flag is tried as a boolean, as text and as a number, and each form has to hide the
  // value.
  for (json flag : {json(true), json("true"), json(1)}) {
    SCOPED_TRACE(flag.dump());
    SettingsScreen screen;
    screen.backend.config[0]["is_secret"] = flag;
    ::testing::internal::CaptureStderr();
    screen.open();
    // Tapping the row opens its dialog. The field starts empty and obscured, so the stored value
    // is neither prefilled nor readable there.
    screen.app.tester.tap(byText("smtp_password"));
    screen.app.settle();
    const auto field = byFieldLabel("New value (leave blank to keep)");
    EXPECT_EQ(screen.app.tester.fieldText(field), "");
    EXPECT_TRUE(screen.app.tester.primitive(field).props<TextFieldProps>().obscure);
    screen.app.tester.expectText("Mail server password");
    // The secret is searched for in the visible texts, in the tester's whole dump and among the
    // semantics labels, because a value could be missing from one and still be present in another.
    for (const std::string& shown : screen.app.tester.visibleTexts())
      EXPECT_EQ(shown.find(kStoredSecret), std::string::npos) << shown;
    EXPECT_EQ(screen.app.tester.dump().find(kStoredSecret), std::string::npos);
    EXPECT_FALSE(screen.app.tester.exists(bySemanticsLabel(kStoredSecret)));
    screen.app.tester.tap(byText("Save"));
    screen.app.waitForRequests("PUT", "/admin/platform-config");
    screen.app.waitFor("Updated smtp_password");
    // A blank save is still sent, as an empty string and not as null. The back end takes that as
    // keeping the old value, which is checked on its stored config after the reload.
    EXPECT_EQ(screen.puts()[0].json(), (json{{"key", "smtp_password"}, {"value", ""}}));
    EXPECT_EQ(screen.app.sent("GET", "/admin/platform-config")[0].headers.get("Cache-Control"), "no-store");
    // The second GET is the reload after the save. It brings the config in once more, so the dump
    // is searched again afterwards.
    screen.app.waitForRequests("GET", "/admin/platform-config", 2);
    screen.app.settle();
    EXPECT_EQ(screen.backend.config[0]["value"], kStoredSecret);
    EXPECT_EQ(screen.app.tester.dump().find(kStoredSecret), std::string::npos);
    // The capture was started before the page opened, so the log covers the load, the dialog, the
    // save and the reload. It has to be fetched on each pass, because the next pass starts a new
    // capture.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(kStoredSecret), std::string::npos);
  }
}

TEST(AdminSettings, TwoQuickFlipsSendOnePutAndTheSwitchWaitsForTheReload) {
  SettingsScreen screen;
  std::atomic<bool> release{false};
  // Only a PUT gets a release condition, so the loads are answered at once while the save stays
  // pending until the test sets the flag.
  screen.backend.hold = [&](const std::string& method, const RecordedRequest&) -> std::function<bool()> {
    if (method != "PUT") return nullptr;
    return [&] { return release.load(); };
  };
  screen.open();
  const auto sw = byKind(PrimitiveKind::Switch);
  // Both taps come before the PUT is answered. If the second one counted, there would be a second
  // request or a value flipped back.
  screen.app.tester.tap(sw);
  screen.app.tester.tap(sw);
  screen.app.waitForRequests("PUT", "/admin/platform-config");
  screen.app.settle();
  EXPECT_EQ(screen.puts().size(), 1u);
  // The new state travels as the text "true", not as a JSON boolean.
  EXPECT_EQ(screen.puts()[0].json(), (json{{"key", "maintenance_mode"}, {"value", "true"}}));
  // The tile keeps its old state until the reload.
  EXPECT_EQ(screen.app.tester.isChecked(sw), false);
  // Releasing the reply starts the chain of message, reload and new switch state. The switch is
  // looked up before it is read, so the wait also copes with a moment when it is not on the
  // screen.
  release = true;
  screen.app.waitFor("Updated maintenance_mode");
  screen.app.waitForRequests("GET", "/admin/platform-config", 2);
  screen.app.waitUntil([&] { return screen.app.tester.exists(sw) && screen.app.tester.isChecked(sw) == true; });
  EXPECT_EQ(screen.puts().size(), 1u);
}

// The item's switch and row (and the dialog the row opens) save under one
// key: while a flip saves, a double click, the switch and the row take no
// press, so no dialog opens whose choice would be dropped.
TEST(AdminSettings, WhileAFlipSavesItsSwitchAndRowTakeNoPress) {
  SettingsScreen screen;
  std::atomic<bool> release{false};
  screen.backend.hold = [&](const std::string& method, const RecordedRequest&) -> std::function<bool()> {
    if (method != "PUT") return nullptr;
    return [&] { return release.load(); };
  };
  screen.open();
  const auto sw = byKind(PrimitiveKind::Switch);
  // The double tap starts the save; the two busy taps that follow then press the switch and its
  // row while the PUT is held.
  screen.app.tester.tapTwice(sw);
  screen.app.waitForRequests("PUT", "/admin/platform-config");
  screen.app.tester.tapWhileBusy(sw);
  screen.app.tester.tapWhileBusy(byText("maintenance_mode"));
  screen.app.settle();
  EXPECT_FALSE(screen.app.tester.exists(byText("Enabled")));        // the row's dialog
  EXPECT_FALSE(screen.app.tester.isBusy(byText("smtp_password")));  // another item's row is free
  release = true;
  screen.app.waitFor("Updated maintenance_mode");
  screen.app.waitForRequests("GET", "/admin/platform-config", 2);
  screen.app.settle();
  EXPECT_EQ(screen.puts().size(), 1u);
  // The same row opens its dialog once the save is over. This also shows that "Enabled" is the
  // right text to look for, so its absence above means something.
  screen.app.tester.tap(byText("maintenance_mode"));
  screen.app.waitFor("Enabled");
}

TEST(AdminSettings, CreateSendsTheFieldsAsTypedAndKeepsTheDialogOnFailure) {
  struct Case {
    const char* name;
    int status;
  };
  for (const Case& c : {Case{"accepted", 201}, Case{"refused", 500}}) {
    SCOPED_TRACE(c.name);
    SettingsScreen screen;
    // Only the refused case installs a reply. Returning nullopt for other methods leaves them to
    // the back end's usual answers, so the page can still load.
    if (c.status != 201)
      screen.backend.reply = [&](const std::string& method, const RecordedRequest&) -> std::optional<Reply> {
        if (method == "POST") return Reply::json({{"detail", "Database down"}}, c.status);
        return std::nullopt;
      };
    screen.open();
    screen.app.tester.tap(byTooltip("Create Setting"));
    screen.app.settle();
    // An empty key is stopped in the dialog with no request, but three spaces pass the check and
    // are sent untrimmed.
    screen.app.tester.tap(byText("Create"));
    screen.app.settle();
    screen.app.tester.expectText("Key is required");
    EXPECT_TRUE(screen.app.sent("POST", "/admin/settings").empty());
    screen.app.tester.enterText(byFieldLabel("Key"), "   ");
    screen.app.tester.tap(byText("Create"));
    screen.app.waitForRequests("POST", "/admin/settings");
    // Fields left alone are still sent: value and description as null, the type as string and the
    // public flag as false.
    EXPECT_EQ(screen.app.sent("POST", "/admin/settings")[0].json(), (json{{"key", "   "},
                                                                          {"value", nullptr},
                                                                          {"value_type", "string"},
                                                                          {"description", nullptr},
                                                                          {"is_public", false}}));
    // Success closes the dialog and lists the new entry, with its null value shown as N/A. Failure
    // shows the server's detail text and keeps the dialog with the typed key.
    if (c.status == 201) {
      screen.app.waitFor("Setting created successfully");
      EXPECT_FALSE(screen.app.tester.exists(byText("Create System Setting")));
      screen.app.waitForText("Value: N/A\nType: string");
    } else {
      screen.app.waitFor("Error: Database down");
      screen.app.tester.expectText("Create System Setting");
      EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Key")), "   ");
    }
  }
}

TEST(AdminSettings, EditSendsTheOwnKeyAndDeleteAsksFirst) {
  SettingsScreen screen;
  screen.backend.settings = json::array({customSetting(7, "welcome")});
  screen.open();
  screen.app.tester.expectText("Value: v7\nType: string");
  screen.app.tester.tap(byTooltip("Setting actions"));
  screen.app.settle();
  screen.app.tester.tap(byText("Delete"));
  screen.app.settle();
  screen.app.tester.expectText("Are you sure you want to delete this setting?");
  // Cancelling has to leave the server untouched, so the recorded DELETE requests are checked
  // before the test goes on.
  screen.app.tester.tap(byText("Cancel"));
  screen.app.settle();
  EXPECT_TRUE(screen.app.sent("DELETE", "/admin/settings/7").empty());

  screen.app.tester.tap(byTooltip("Setting actions"));
  screen.app.settle();
  screen.app.tester.tap(byText("Edit"));
  screen.app.settle();
  screen.app.tester.expectText("Edit Setting: welcome");
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Value")), "v7");
  screen.app.tester.enterText(byFieldLabel("Value"), "hello");
  screen.app.tester.tap(byText("Update"));
  screen.app.waitFor("Setting updated successfully");
  // Only the value was changed, yet the PUT carries the full set of fields, including the
  // setting's own key.
  EXPECT_EQ(screen.app.sent("PUT", "/admin/settings/7")[0].json(), (json{{"key", "welcome"},
                                                                         {"value", "hello"},
                                                                         {"value_type", "string"},
                                                                         {"description", nullptr},
                                                                         {"is_public", false}}));

  screen.app.waitForText("Value: hello\nType: string");
  screen.app.tester.tap(byTooltip("Setting actions"));
  screen.app.settle();
  screen.app.tester.tap(byText("Delete"));
  screen.app.settle();
  // The first tap chose the menu entry; this one confirms in the dialog and is the only one that
  // sends the DELETE.
  screen.app.tester.tap(byText("Delete"));
  screen.app.waitFor("Setting deleted successfully");
  EXPECT_EQ(screen.app.sent("DELETE", "/admin/settings/7").size(), 1u);
  screen.app.waitForText("No custom settings");
}

TEST(AdminSettings, EitherListFailingShowsNeither) {
  // Each list fails in turn while the other one succeeds. The page must then show only the retry,
  // without the rows of the list that did arrive.
  for (const char* failing : {"/admin/settings", "/admin/platform-config"}) {
    SCOPED_TRACE(failing);
    SettingsScreen screen;
    screen.backend.reply = [&](const std::string& method, const RecordedRequest& r) -> std::optional<Reply> {
      // The recorded path includes the API prefix, unlike the short paths given to the request
      // helpers, so it is added here. Without it the comparison would never match and nothing
      // would fail.
      if (method == "GET" && r.path == std::string("/api/v1") + failing) return Reply::withStatus(500);
      return std::nullopt;
    };
    screen.open();
    screen.app.waitUntil([&] { return screen.app.tester.exists(byText("Try Again")); });
    EXPECT_FALSE(screen.app.tester.exists(byText("Platform configuration")));
    EXPECT_FALSE(screen.app.tester.exists(byText("smtp_password")));
    EXPECT_FALSE(screen.app.tester.exists(byText("Custom settings")));
  }
}

}  // namespace
