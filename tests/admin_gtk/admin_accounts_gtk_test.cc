// The console's account pages in a real window, light and dark: the users
// list with the create dialog, the user detail (viewing, editing), the
// verification queue with both document viewers, the deletion requests and
// their notice, and the actions log.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <glib.h>

#include "tests/admin/console_backend.h"
#include "tests/admin_gtk/console_gtk_shots.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::admin {
namespace {

using hub::admin::testing::AdminApp;
using hub::admin::testing::ConsoleBackend;
using hub::admin::testing::consoleUser;
using nlohmann::json;

// A 480 x 300 PNG of one colour: a scanned card as the viewer shows it.
std::string scannedCardPng() {
  // Eight bits per channel and no alpha, so the last byte of the RGBA fill colour below has no
  // effect.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 480, 300);
  gdk_pixbuf_fill(pixbuf, 0x4A90C2FF);
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
  // Copied with its length, because PNG data contains zero bytes that would cut a C string short.
  // The buffer belongs to the caller and is freed after the copy.
  std::string out(buffer, size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return out;
}

// Fills the back end with one set of accounts, verifications, deletion requests and actions for
// all the tests. The texts they wait for come partly from this data, so a changed name or size
// here must be changed there too.
class AdminAccountsGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    backend.users[1] = consoleUser(1, "super_admin", "Esi Mensah");
    const char* roles[] = {"farmer", "customer", "moderator", "admin", "farm_employee"};
    // Accounts 2 to 8 take their roles in turn by the remainder: 2 is a moderator, 3 an admin, 4 a
    // farm employee, 5 a farmer, and 7 a moderator again.
    for (int id = 2; id < 9; ++id)
      backend.users[id] = consoleUser(id, roles[id % 5], "Account holder " + std::to_string(id));
    // Account 3, which the detail tests open, is marked as verified, and account 4 has no email,
    // so the list also has a row without one.
    backend.users[3]["is_verified"] = true;
    backend.users[4].erase("email");
    // Set well above the eight accounts stored here.
    backend.usersTotal = 47;
    // The second verification has no email and no date, so the queue is drawn with a complete
    // entry and a sparse one. Their order matters: ImageDocument presses the second button to
    // reach the passport.
    backend.verifications = {{{"id", 1},
                              {"user_id", 2},
                              {"user_name", "Ama Owusu"},
                              {"user_email", "ama@example.org"},
                              {"verification_type", "national_id"},
                              {"document_url", "/files/1"},
                              {"created_at", "2025-01-05T10:00:00Z"}},
                             {{"id", 2},
                              {"user_id", 3},
                              {"user_name", "Kofi Asante"},
                              {"verification_type", "passport"},
                              {"document_url", "/files/2"}}};
    backend.verificationsTotal = 21;
    // Not a real PDF, just 2048 bytes labelled as one; PdfDocument waits for a text that states
    // this size.
    backend.documents[1] = {std::string(2048, 'x'), "application/pdf"};
    backend.documents[2] = {scannedCardPng(), "image/png"};
    // The second request has neither a name nor a date, only an email.
    backend.deletionRequests = {{{"id", 4},
                                 {"full_name", "Yaw Boateng"},
                                 {"email", "yaw@example.org"},
                                 {"deletion_requested_at", "2025-01-05T10:00:00Z"}},
                                {{"id", 5}, {"email", "abena@example.org"}}};
    backend.deletionTotal = 45;
    backend.actions = ConsoleBackend::actionLog(12);
  }

  // Must come before `backend`, which takes it by reference: members are built in the order they
  // are declared.
  AdminApp app{"super_admin"};
  ConsoleBackend backend{app};

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    testing::shootConsole(app, location, dark, name, ready, act);
  }
  // Static, so that the tests' lambdas can call it without capturing the fixture.
  static void press(gtk_tests::Window& w, const std::string& name, const std::string& then) {
    testing::pressAndWait(w, name, then);
  }
};

TEST_F(AdminAccountsGtk, UsersList) {
  for (bool dark : {false, true}) shoot("/admin/users", dark, "admin_users", "Account holder 2");
}

TEST_F(AdminAccountsGtk, CreateUserDialog) {
  for (bool dark : {false, true})
    shoot("/admin/users", dark, "admin_users_create", "Account holder 2",
          [](gtk_tests::Window& w) { press(w, "Create user", "Password (min 6)"); });
}

TEST_F(AdminAccountsGtk, UserDetail) {
  for (bool dark : {false, true}) shoot("/admin/users/3", dark, "admin_user_detail", "Account Information");
}

// Waits for "Save Changes" after pressing "Edit", so the shot shows the form and not the page
// before it changes.
TEST_F(AdminAccountsGtk, UserDetailEditing) {
  for (bool dark : {false, true})
    shoot("/admin/users/3", dark, "admin_user_detail_editing", "Account Information",
          [](gtk_tests::Window& w) { press(w, "Edit", "Save Changes"); });
}

TEST_F(AdminAccountsGtk, VerificationQueue) {
  for (bool dark : {false, true}) shoot("/admin/verifications", dark, "admin_verifications", "Ama Owusu");
}

// The verification with the PDF comes first in the queue, and the byte count in the awaited text
// ties the viewer to that document.
TEST_F(AdminAccountsGtk, PdfDocument) {
  for (bool dark : {false, true})
    shoot("/admin/verifications", dark, "admin_verification_pdf", "Ama Owusu",
          [](gtk_tests::Window& w) { press(w, "View document", "PDF document (2048 bytes)"); });
}

TEST_F(AdminAccountsGtk, ImageDocument) {
  for (bool dark : {false, true})
    shoot("/admin/verifications", dark, "admin_verification_image", "Kofi Asante", [](gtk_tests::Window& w) {
      // Both rows have a button with this label, so it has to be picked by position. Comparing the
      // result with the widget itself keeps the buttons and leaves out the containers around them,
      // whose search would find a button further down.
      auto buttons = gtk_tests::findWidgets(
          w.window(), [](GtkWidget* widget) { return gtk_tests::findPushButton(widget, "View document") == widget; });
      // Guards the index below. A failed ASSERT returns from this lambda only, not from the test
      // around it.
      ASSERT_EQ(buttons.size(), 2u);
      ASSERT_TRUE(gtk_tests::pressAccessibly(buttons[1]));
      gtk_tests::waitForLabel(w, "Verification document");
    });
}

TEST_F(AdminAccountsGtk, DeletionRequests) {
  for (bool dark : {false, true}) shoot("/admin/deletion-requests", dark, "admin_deletion_requests", "Yaw Boateng");
}

TEST_F(AdminAccountsGtk, DeletionRequestsNotice) {
  // Replaces the fixture's super admin before a window opens, so both shots show the notice and
  // not the requests set up above.
  app.signInAs(2, "admin");
  for (bool dark : {false, true})
    shoot("/admin/deletion-requests", dark, "admin_deletion_requests_notice",
          "Only super admins can review account deletion requests.");
}

TEST_F(AdminAccountsGtk, ActionsLog) {
  for (bool dark : {false, true}) shoot("/admin/actions", dark, "admin_actions", "Action 1");
}

}  // namespace
}  // namespace hub::admin
