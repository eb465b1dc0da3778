// The user detail page against the console's fake back end: what each
// console role may edit on which account, what a save sends, the
// verification buttons, activation, deletion and when the page fetches.

#include <gtest/gtest.h>

#include "tests/admin/console_backend.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::ConsoleBackend;
using hub::admin::testing::consoleUser;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// The signed-in user is account 1 of `viewer`'s role; account 5 is shown.
struct DetailScreen {
  // The app signs in with the viewer's role, and account 1 is given the same role so that both
  // agree. Both records are stored before any page opens, which lets a test change account 5 first
  // and then call open.
  DetailScreen(const std::string& viewer, const std::string& role) : app(viewer), backend(app) {
    backend.users[1] = consoleUser(1, viewer, "Me");
    backend.users[5] = consoleUser(5, role, "Kofi");
  }
  // Waits for the fetch and then settles, so the fields hold the fetched record before a test
  // reads them. Passing 1 opens the viewer's own account.
  void open(std::int64_t id = 5) {
    app.go("/admin/users/" + std::to_string(id));
    app.waitForRequests("GET", "/users/" + std::to_string(id));
    app.settle();
  }
  void edit() {
    app.tester.tap(byTooltip("Edit"));
    app.settle();
  }
  bool enabled(const std::string& label) { return app.tester.isEnabled(byFieldLabel(label)); }
  // A selector can be missing altogether or be present without a change handler. Both count as not
  // selectable, and the missing one is checked first because there would be no primitive to read.
  bool roleSelectable() {
    if (!app.tester.exists(byKind(PrimitiveKind::Dropdown))) return false;
    return bool(app.tester.primitive(byKind(PrimitiveKind::Dropdown)).props<DropdownProps>().onChanged);
  }
  bool has(const std::string& text) { return app.tester.exists(byText(text)); }
  // Counts the fetches of one account, which lets tests tell a reload from a change made on the
  // page alone.
  std::size_t gets(std::int64_t id = 5) { return app.requestsTo("GET", "/users/" + std::to_string(id)); }

  // The declaration order matters here too: the back end is constructed from the app, so the app
  // must exist first.
  AdminApp app;
  ConsoleBackend backend;
};

}  // namespace

TEST(AdminUserDetail, WhatEachViewerMayEditOnWhichAccount) {
  struct Case {
    const char* viewer;
    const char* role;
    bool verified;
    bool selector, contact, activeSwitch, verify, unverify, remove, deactivate;
  };
  // The rights depend on both roles. A super admin on a farmer may do everything except verify, as
  // the verification buttons appear here only for a staff account. An admin may act on a farmer
  // but not change the role or delete. A moderator may deactivate another moderator but not edit
  // their email or phone, while an admin gets neither right on another admin.
  for (const Case& c : {
           Case{"super_admin", "farmer", false, true, true, true, false, false, true, true},
           Case{"super_admin", "moderator", true, true, true, true, true, true, true, true},
           Case{"admin", "farmer", false, false, true, true, false, false, false, true},
           Case{"moderator", "customer", false, false, true, true, false, false, false, true},
           Case{"admin", "super_admin", false, false, false, false, false, false, false, false},
           Case{"admin", "admin", false, false, false, false, false, false, false, false},
           Case{"moderator", "moderator", false, false, false, true, false, false, false, true},
       }) {
    SCOPED_TRACE(std::string(c.viewer) + " on " + c.role);
    DetailScreen screen(c.viewer, c.role);
    // Verified state is part of the record and is set before the fetch; the unverify button is
    // expected only where it is true.
    screen.backend.users[5]["is_verified"] = c.verified;
    screen.open();
    // Deactivate and delete belong to the page outside edit mode, so they are checked before edit
    // is called, as is the locked name field.
    EXPECT_EQ(screen.has("Deactivate"), c.deactivate);
    EXPECT_EQ(screen.has("Delete user"), c.remove);
    EXPECT_TRUE(screen.has("Review verifications"));
    EXPECT_FALSE(screen.enabled("Full Name"));
    screen.edit();
    // Name and bio open up for every pair in the table, even for an admin on a super admin, where
    // every other control stays closed.
    EXPECT_TRUE(screen.enabled("Full Name"));
    EXPECT_TRUE(screen.enabled("Bio"));
    EXPECT_EQ(screen.enabled("Email"), c.contact);
    EXPECT_EQ(screen.enabled("Phone Number"), c.contact);
    EXPECT_EQ(screen.roleSelectable(), c.selector);
    EXPECT_EQ(screen.app.tester.exists(byKind(PrimitiveKind::Switch)), c.activeSwitch);
    EXPECT_EQ(screen.has("Mark as verified"), c.verify);
    EXPECT_EQ(screen.has("Mark as unverified"), c.unverify);
  }
}

TEST(AdminUserDetail, ASuperAdminOnTheirOwnAccountSeesTheRoleReadOnlyAndMayVerify) {
  DetailScreen screen("super_admin", "farmer");
  // Account 1 is the viewer's own. It lacks the deactivate button and the active switch that the
  // same viewer gets on other accounts.
  screen.open(1);
  EXPECT_FALSE(screen.has("Deactivate"));
  screen.edit();
  // On the own account the role is a text field holding the raw role name, not a dropdown.
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Role")), "super_admin");
  EXPECT_FALSE(screen.app.tester.exists(byKind(PrimitiveKind::Dropdown)));
  EXPECT_TRUE(screen.has("Mark as verified"));
  EXPECT_FALSE(screen.app.tester.exists(byKind(PrimitiveKind::Switch)));
}

TEST(AdminUserDetail, ASaveSendsEverySixKeysEmptyTextsAsNull) {
  DetailScreen screen("admin", "farmer");
  screen.open();
  screen.edit();
  // An empty name is stopped on the page, so no PUT may have been recorded by the time the message
  // shows.
  screen.app.tester.enterText(byFieldLabel("Full Name"), "");
  screen.app.tester.tap(byText("Save Changes"));
  screen.app.settle();
  screen.app.tester.expectText("Full name is required");
  EXPECT_EQ(screen.app.requestsTo("PUT", "/users/5"), 0u);

  // The name keeps its outer spaces all the way to the request, while the emptied email and phone
  // number become null rather than empty strings.
  screen.app.tester.enterText(byFieldLabel("Full Name"), " Kofi A ");
  screen.app.tester.enterText(byFieldLabel("Email"), "");
  screen.app.tester.enterText(byFieldLabel("Phone Number"), "");
  screen.app.tester.tap(byText("Save Changes"));
  screen.app.waitFor("User updated successfully");
  const auto puts = screen.app.sent("PUT", "/users/5");
  // Asserted before the first element is read, because indexing an empty list would be undefined.
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].json(), (json{{"full_name", " Kofi A "},
                                  {"email", nullptr},
                                  {"phone_number", nullptr},
                                  {"bio", nullptr},
                                  {"role", "farmer"},
                                  {"is_active", true}}));
  // Out of edit mode, filled again from the record fetched after the save.
  screen.app.waitForRequests("GET", "/users/5", 2);
  // The second GET has been seen, but its answer still has to reach the form before the fields are
  // compared.
  screen.app.settle();
  EXPECT_FALSE(screen.enabled("Full Name"));
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Full Name")), " Kofi A ");
}

TEST(AdminUserDetail, AFailedSaveKeepsEditingAndSaysWhy) {
  DetailScreen screen("super_admin", "farmer");
  screen.open();
  screen.edit();
  screen.app.tester.enterText(byFieldLabel("Bio"), "Layers");
  // The failure is armed after the page has loaded, so it hits the PUT. Set any earlier, it would
  // be used up by the fetch.
  screen.app.server.failNext(1, 500);
  screen.app.tester.tap(byText("Save Changes"));
  screen.app.waitForContaining("Error updating user: ");
  // The form stays open with the typed bio, so the user can try again without entering it a second
  // time.
  EXPECT_TRUE(screen.enabled("Full Name"));
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Bio")), "Layers");
}

TEST(AdminUserDetail, ARecordWithoutIsActiveIsShownAndSentAsActive) {
  DetailScreen screen("admin", "farmer");
  // The key is removed, not set to false. The page has to read the gap as active in the label, the
  // button and the switch alike.
  screen.backend.users[5].erase("is_active");
  screen.open();
  EXPECT_TRUE(screen.has("Active"));
  EXPECT_FALSE(screen.has("Inactive"));
  EXPECT_TRUE(screen.has("Deactivate"));
  screen.edit();
  EXPECT_EQ(screen.app.tester.isChecked(byKind(PrimitiveKind::Switch)), true);
  screen.app.tester.tap(byText("Save Changes"));
  screen.app.waitForRequests("PUT", "/users/5");
  // The save writes the assumed value out, so a record that had no flag is sent with an explicit
  // true.
  EXPECT_EQ(screen.app.sent("PUT", "/users/5")[0].json()["is_active"], true);
}

TEST(AdminUserDetail, EditModeAloneSendsNothing) {
  DetailScreen screen("super_admin", "farmer");
  screen.open();
  EXPECT_EQ(screen.gets(), 1u);
  screen.edit();
  // A role choice and a flipped switch are left unsaved, then edit mode is left and entered again.
  // The account must still have been fetched just once, so neither the changes nor the mode cause
  // a reload.
  screen.app.tester.select(byKind(PrimitiveKind::Dropdown), "Customer");
  screen.app.tester.tap(byKind(PrimitiveKind::Switch));
  screen.app.tester.tap(byTooltip("Stop editing"));
  screen.app.settle();
  screen.edit();
  screen.app.settle();
  EXPECT_EQ(screen.gets(), 1u);
}

TEST(AdminUserDetail, UnverifyAnsweredFalseHidesItsButton) {
  DetailScreen screen("super_admin", "admin");
  screen.backend.users[5]["is_verified"] = true;
  screen.open();
  screen.edit();
  screen.app.tester.tap(byText("Mark as unverified"));
  screen.app.waitFor("User marked as unverified");
  EXPECT_EQ(screen.app.requestsTo("POST", "/users/5/unverify"), 1u);
  // The buttons change while the fetch count stays at one, so the new state is taken over without
  // reading the account again.
  EXPECT_FALSE(screen.has("Mark as unverified"));
  EXPECT_TRUE(screen.has("Mark as verified"));
  EXPECT_EQ(screen.gets(), 1u);
}

TEST(AdminUserDetail, DeactivateSendsOnceAndFetchesTheAccountAgain) {
  DetailScreen screen("moderator", "farmer");
  screen.open();
  // The double tap checks that a second press during the request does not send another one.
  screen.app.tester.tapTwice(byText("Deactivate"));
  screen.app.waitFor("User deactivated");
  // The message alone is not enough to wait for: the button turns into Activate only once the page
  // shows the new state, and the counts are read after that.
  screen.app.waitFor("Activate");
  EXPECT_EQ(screen.app.requestsTo("POST", "/users/5/deactivate"), 1u);
  EXPECT_EQ(screen.gets(), 2u);
  EXPECT_TRUE(screen.has("Inactive"));
}

TEST(AdminUserDetail, TheDatesOfTheAccount) {
  DetailScreen screen("admin", "farmer");
  // With updated_at gone its place shows N/A, while the date that is present is printed down to
  // the second, without the T and Z of the JSON form.
  screen.backend.users[5].erase("updated_at");
  screen.open();
  screen.app.tester.expectText("2025-01-05 14:03:09");
  screen.app.tester.expectText("N/A");
}

TEST(AdminUserDetail, DeleteAsksAndLeadsBackToTheList) {
  DetailScreen screen("super_admin", "farmer");
  screen.open();
  screen.app.tester.tap(byText("Delete user"));
  screen.app.waitFor("Delete user permanently");
  screen.app.tester.tap(byText("Cancel"));
  screen.app.settle();
  // Cancel must send nothing. The same button is then used again, which shows that a cancelled
  // dialog can be reopened.
  EXPECT_EQ(screen.app.requestsTo("DELETE", "/users/5"), 0u);
  screen.app.tester.tap(byText("Delete user"));
  screen.app.waitFor("Only super admin can delete users. This action cannot be undone.");
  screen.app.tester.tap(byText("Delete"));
  // Waits for the route rather than for a text, because a successful delete leaves the page for
  // the list.
  screen.app.waitUntil([&] { return screen.app.router().location() == "/admin/users"; });
  EXPECT_EQ(screen.app.requestsTo("DELETE", "/users/5"), 1u);
}

TEST(AdminUserDetail, AFailedFetchShowsTryAgainAndAnEmptyAnswerUserNotFound) {
  DetailScreen screen("admin", "farmer");
  // Just one failure is armed, before the page opens, so the first fetch fails and the one started
  // by Try Again succeeds.
  screen.app.server.failNext(1, 500);
  screen.app.go("/admin/users/5");
  screen.app.waitFor("Failed to load user");
  screen.app.tester.tap(byText("Try Again"));
  screen.app.waitFor("Kofi");

  DetailScreen empty("admin", "farmer");
  // A 204 is a success without a body. The page has to treat it as an account that does not exist
  // and not as a failed load, so the message differs from the one above.
  empty.app.serve("GET", "/users/:id", [](const RecordedRequest&) { return Reply::withStatus(204); });
  empty.app.go("/admin/users/5");
  empty.app.waitFor("User not found");
}
