// The broadcast form against the console's fake back end: the roles in the
// order chosen, the checks of title, body and link, the confirmation that
// comes before anything is sent, the answer's count and one send per press.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/admin/admin_fixture.h"

using namespace engine;
using namespace hub;
using hub::admin::testing::AdminApp;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Builds the console app, registers a reply for the broadcast POST and opens the notifications
// page before a test body runs. A test then taps roles, calls fill, press and confirm in that
// order, and reads sent() to see what reached the fake back end. The reply is worked out when a
// request arrives, so answer, hold and failStatus may be set after construction, provided that
// happens before the send.
struct BroadcastScreen {
  BroadcastScreen() {
    app.serve("POST", "/admin/broadcast-notifications", [this](const RecordedRequest&) {
      // A non-zero failStatus wins over answer and hold, so a failing reply is not held back.
      if (failStatus) return Reply::json({{"detail", "Queue full"}}, failStatus);
      Reply r = Reply::json(answer);
      // The predicate looks at released through this, so the reply stays open until the test sets
      // the flag, and the screen has to outlive the request.
      if (hold) r.until([this] { return released.load(); });
      return r;
    });
    app.go("/admin/notifications");
    app.settle();
  }
  std::vector<RecordedRequest> sent() { return app.sent("POST", "/admin/broadcast-notifications"); }
  // Leaving out the link still types an empty string, so text from an earlier fill does not linger
  // in the field.
  void fill(const std::string& title, const std::string& body, const std::string& link = "") {
    app.tester.enterText(byFieldLabel("Title"), title);
    app.tester.enterText(byFieldLabel("Body"), body);
    app.tester.enterText(byFieldLabel("Link (optional)"), link);
  }
  void press() {
    app.tester.tap(byText("Send broadcast"));
    app.settle();
  }
  // Needs the dialog that press opens. The text is matched whole, so "Send" does not find the
  // form's own "Send broadcast".
  void confirm() {
    app.tester.tap(byText("Send"));
    app.settle();
  }

  AdminApp app;
  json answer = {{"recipients", 12}};
  bool hold = false;
  int failStatus = 0;
  // Atomic so that the test can set it while the held reply is polling it.
  std::atomic<bool> released{false};
};

TEST(AdminBroadcast, AFreshFormCannotSend) {
  BroadcastScreen screen;
  screen.app.tester.expectText("Select at least one role.");
  EXPECT_FALSE(screen.app.tester.isEnabled(byText("Send broadcast")));
  screen.app.tester.expectText("If you include a link, users will see a \u201cLearn more\u201d button in the popup.");
  // One role is enough to enable the button although title and body are still empty; the texts are
  // checked on the press instead.
  screen.app.tester.tap(byText("Farmer"));
  screen.app.settle();
  EXPECT_TRUE(screen.app.tester.isEnabled(byText("Send broadcast")));
  EXPECT_FALSE(screen.app.tester.exists(byText("Select at least one role.")));
  screen.app.tester.select(byFieldLabel("Type"), "App update");
  screen.app.settle();
  screen.app.tester.expectText("If you include a link, users will see an \u201cUpdate now\u201d button in the popup.");
}

TEST(AdminBroadcast, RolesGoInTheOrderChosen) {
  struct Case {
    std::vector<const char*> taps;
    json roles;
    const char* question;
  };
  // "Select all" yields the five roles in the form's own order. Tapping Admin and then Farmer
  // yields admin first, so the order of the taps decides and not the order on screen. In the last
  // case "Clear" drops the five, leaving the one role tapped after it.
  for (const Case& c : {Case{{"Select all"},
                             json{"farmer", "customer", "moderator", "admin", "super_admin"},
                             "Send to Farmer, Customer, Moderator, Admin, Super admin?"},
                        Case{{"Admin", "Farmer"}, json{"admin", "farmer"}, "Send to Admin, Farmer?"},
                        Case{{"Select all", "Clear", "Customer"}, json{"customer"}, "Send to Customer?"}}) {
    SCOPED_TRACE(c.question);
    BroadcastScreen screen;
    for (const char* tap : c.taps) {
      screen.app.tester.tap(byText(tap));
      screen.app.settle();
    }
    // The padding checks trimming: " Hi " has to arrive as "Hi".
    screen.fill(" Hi ", "  Rain is coming  ");
    screen.press();
    screen.app.tester.expectText(c.question);
    screen.app.tester.expectText("This cannot be recalled.");
    screen.confirm();
    screen.app.waitFor("Broadcast sent to 12 users");
    ASSERT_EQ(screen.sent().size(), 1u);
    // Comparing the whole body also catches a missing or an extra key. The link left empty is sent
    // as null, not left out.
    EXPECT_EQ(
        screen.sent()[0].json(),
        (json{
            {"type", "general"}, {"title", "Hi"}, {"body", "Rain is coming"}, {"link", nullptr}, {"roles", c.roles}}));
  }
}

TEST(AdminBroadcast, TheFormRefusesBlankTextsAndUnsafeLinks) {
  struct Case {
    const char* title;
    const char* body;
    const char* link;
    const char* refusal;  // none: sent
    // Read just for the cases that are sent; nullptr here becomes JSON null, the value expected
    // for a blank link.
    json sentLink;
  };
  // Texts and links are trimmed before they are judged, so a link of three spaces counts as none
  // and the padded https address is sent bare. A leading slash alone does not make an app route:
  // "/marketplace" passes, but "//evil.example/x" is refused, since two slashes begin a host name,
  // and so is the route with an imagePath query.
  for (const Case& c :
       {Case{"   ", "Body", "", "Title is required", nullptr}, Case{"Title", " \n ", "", "Body is required", nullptr},
        Case{"Title", "Body", "   ", nullptr, nullptr},
        Case{"Title", "Body", " https://example.org/x ", nullptr, "https://example.org/x"},
        Case{"Title", "Body", "/marketplace", nullptr, "/marketplace"},
        Case{"Title", "Body", "javascript:alert(1)", "Enter an https:// address or an app route", nullptr},
        Case{"Title", "Body", "http://example.org", "Enter an https:// address or an app route", nullptr},
        Case{"Title", "Body", "/ai/vet-contributions?imagePath=/etc/passwd",
             "Enter an https:// address or an app route", nullptr},
        Case{"Title", "Body", "//evil.example/x", "Enter an https:// address or an app route", nullptr}}) {
    SCOPED_TRACE(std::string(c.title) + "|" + c.link);
    BroadcastScreen screen;
    screen.app.tester.tap(byText("Farmer"));
    screen.fill(c.title, c.body, c.link);
    screen.press();
    if (c.refusal) {
      screen.app.tester.expectText(c.refusal);
      // The refusal has to come before the question, so no dialog may be open; the count of
      // requests is read after settling, when a stray send would have shown up.
      EXPECT_FALSE(screen.app.tester.exists(byTextContaining("Send to")));
      screen.app.settle();
      EXPECT_TRUE(screen.sent().empty());
      continue;
    }
    screen.confirm();
    // Waiting for the request comes first, because sent()[0] does not exist until it has arrived.
    screen.app.waitForRequests("POST", "/admin/broadcast-notifications");
    EXPECT_EQ(screen.sent()[0].json()["link"], c.sentLink);
  }
}

TEST(AdminBroadcast, CancellingTheConfirmationSendsNothing) {
  BroadcastScreen screen;
  screen.app.tester.tap(byText("Farmer"));
  screen.fill("Title", "Body");
  screen.press();
  screen.app.tester.tap(byText("Cancel"));
  screen.app.settle();
  EXPECT_TRUE(screen.sent().empty());
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Title")), "Title");
}

TEST(AdminBroadcast, SuccessEmptiesTheFieldsAndKeepsTheRoles) {
  // The second and third answers carry no count, and the array is not even an object. Both still
  // count as success and are reported as 0 users.
  for (json answer : {json{{"recipients", 12}}, json::object(), json::array()}) {
    SCOPED_TRACE(answer.dump());
    BroadcastScreen screen;
    screen.answer = answer;
    screen.app.tester.tap(byText("Customer"));
    screen.app.tester.select(byFieldLabel("Type"), "App update");
    screen.fill("Title", "Body", "https://example.org/app");
    screen.press();
    screen.confirm();
    screen.app.waitFor(answer.contains("recipients") ? "Broadcast sent to 12 users" : "Broadcast sent to 0 users");
    for (const char* field : {"Title", "Body", "Link (optional)"})
      EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel(field)), "") << field;
    EXPECT_EQ(screen.sent()[0].json()["type"], "app_update");
    // The "Learn more" wording belongs to the general type, so its return shows that the type was
    // reset from "App update" along with the fields.
    screen.app.tester.expectText("If you include a link, users will see a \u201cLearn more\u201d button in the popup.");
    // Sent again to the same roles without choosing them again.
    screen.fill("Again", "Body");
    screen.press();
    screen.app.tester.expectText("Send to Customer?");
  }
}

TEST(AdminBroadcast, ADoubleClickSendsOnceAndTheFormWaits) {
  BroadcastScreen screen;
  // Keeps the request in flight, so that the waiting form can be examined before the answer ends
  // that state.
  screen.hold = true;
  screen.app.tester.tap(byText("Farmer"));
  screen.fill("Title", "Body");
  // Both taps land before the form settles; two dialogs would make the count below 2.
  screen.app.tester.tapTwice(byText("Send broadcast"));
  screen.app.settle();
  EXPECT_EQ(screen.app.tester.count(byText("Send to Farmer?")), 1);
  screen.app.tester.tapTwice(byText("Send"));
  screen.app.waitForRequests("POST", "/admin/broadcast-notifications");
  screen.app.tester.expectText("Sending\u2026");
  EXPECT_FALSE(screen.app.tester.isEnabled(byFieldLabel("Title")));
  EXPECT_FALSE(screen.app.tester.isEnabled(byText("Select all")));
  // Has to follow the checks on the disabled controls, because the answer enables the form again.
  screen.released = true;
  screen.app.waitFor("Broadcast sent to 12 users");
  EXPECT_EQ(screen.sent().size(), 1u);
}

TEST(AdminBroadcast, AFailureKeepsWhatWasTyped) {
  BroadcastScreen screen;
  // The message shown is the prefix "Failed to send: " followed by the detail from the reply.
  screen.failStatus = 503;
  screen.app.tester.tap(byText("Farmer"));
  screen.fill("Title", "Body");
  screen.press();
  screen.confirm();
  screen.app.waitFor("Failed to send: Queue full");
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Title")), "Title");
  EXPECT_TRUE(screen.app.tester.isEnabled(byText("Send broadcast")));
}

}  // namespace
