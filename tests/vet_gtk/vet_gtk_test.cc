// The vet pages in a real window, light and dark: the credential page with
// no application, pending and certified with counts; the contribution page
// from a scan and closed to a vet who has not opted in; both console reviews
// and the licence viewer.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "core/ai/services/health_scan_photo_store.h"
#include "platform/routing/route_location.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/marketplace_gtk/solid_pictures.h"
#include "tests/support/screenshots/themed_screenshots.h"
#include "tests/vet/vet_page_support.h"

namespace hub::vet {
namespace {

using nlohmann::json;
using testing::VetBackend;

// The assertion ends only this helper when the button is missing; the calling test carries on with
// the failure recorded. The repeated settling lets the page work through what the click set off.
void click(gtk_tests::Window& w, const std::string& name) {
  GtkWidget* button = gtk_tests::findPushButton(w.window(), name);
  ASSERT_TRUE(button) << name;
  gtk_button_clicked(GTK_BUTTON(button));
  for (int i = 0; i < 5; ++i) w.settle();
}

// Takes the picture once light and once dark from the same app, so what a test puts in the back
// end beforehand holds for both. `ready` is the text that shows the page has loaded, and `act`, if
// given, works on the open window.
void shoot(testsupport::AppHarness& app, const std::string& location, const std::string& name, const std::string& ready,
           const std::function<void(gtk_tests::Window&)>& act = {}) {
  for (bool dark : {false, true})
    gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), location,
                          {.name = name, .dark = dark, .ready = ready, .act = act});
}

TEST(VetGtk, TheCredentialPageInEachStanding) {
  {
    // Each standing gets an app of its own in its own block, so no state is carried over to the
    // next.
    testing::VetApp t;
    t.app.useRealClock();
    shoot(t.app, "/profile/vet-credential", "vet_credential_none", "Submit for review");
  }
  {
    testing::VetApp t;
    t.app.useRealClock();
    t.backend.latestCredential = json{{"status", "pending"}};
    shoot(t.app, "/profile/vet-credential", "vet_credential_pending", "Application pending review");
  }
  {
    // Certified and opted in. The counts set below make up the very line that the shot waits for.
    testing::VetApp t(true, true);
    t.app.useRealClock();
    t.backend.stats = {{"approved", 12}, {"pending", 3}, {"rejected", 1}};
    shoot(t.app, "/profile/vet-credential", "vet_credential_certified", "12 approved · 3 pending · 1 rejected");
  }
}

TEST(VetGtk, TheContributionPageFromAScanAndClosed) {
  {
    testing::VetApp t(true, true);
    t.app.useRealClock();
    t.backend.stats = {{"approved", 4}, {"pending", 1}};
    t.backend.ownContributions = json::array({{{"visual_label", "pale_comb"}, {"status", "approved"}},
                                              {{"visual_label", "bloody_droppings"}, {"status", "pending"}}});
    // The page gets only a path, so the picture has to be on disk before the route opens.
    const std::string photo = ai::HealthScanPhotoStore::directory() + "/scan_gtk.png";
    const std::string bytes = marketplace_gtk::solidPng(0x8D6E63FF, 480, 320);
    // The length is passed because PNG data contains zero bytes, which would otherwise end it
    // early.
    g_file_set_contents(photo.c_str(), bytes.data(), gssize(bytes.size()), nullptr);
    // The path is encoded so that none of its characters can be taken for part of the query.
    // "Status: pending" belongs to the second of the vet's own contributions, so the shot waits
    // until that list is there.
    shoot(t.app,
          "/ai/vet-contributions?imagePath=" + platform::percentEncode(photo) +
              "&scanType=droppings&visualLabel=bloody_droppings",
          "vet_contribution_from_scan", "Status: pending");
  }
  {
    // Certified but not opted in, the case in which the page is closed.
    testing::VetApp t(true, false);
    t.app.useRealClock();
    shoot(t.app, "/ai/vet-contributions", "vet_contribution_disabled", "No submissions yet");
  }
}

TEST(VetGtk, TheConsoleReviewsAndTheLicenceViewer) {
  admin::testing::AdminApp app{"admin"};
  app.useRealClock();
  VetBackend backend{app};
  // The second application names no issuing body, so its row ends in the dash that both credential
  // shots wait for.
  backend.applications = {VetBackend::application(1, "Dr Chikondi Banda", "MW-VET-2231", "Veterinary Council"),
                          VetBackend::application(2, "Dr Kofi Mensah", "GH-1187")};
  backend.licences[1] = marketplace_gtk::solidPng(0xE3F2FDFF, 640, 420);
  backend.contributions = {VetBackend::contribution(1, "bloody_droppings", "coccidiosis"),
                           VetBackend::contribution(2, "swollen_head", "infectious_coryza"),
                           VetBackend::contribution(3, "odd_label", "unknown")};
  shoot(app, "/admin/vet/credentials", "vet_review_credentials", "License GH-1187 · —");
  // The viewer opens on top of the loaded queue, and its title is awaited so that the picture does
  // not show the queue alone.
  shoot(app, "/admin/vet/credentials", "vet_review_licence_viewer", "License GH-1187 · —", [](gtk_tests::Window& w) {
    click(w, "View license");
    gtk_tests::waitForLabel(w, "License document");
  });
  shoot(app, "/admin/vet/contributions", "vet_review_contributions", "swollen head");
}

}  // namespace
}  // namespace hub::vet
