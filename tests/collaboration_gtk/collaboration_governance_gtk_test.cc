// The Members and Activity tabs, the review dialog and the record dialogs
// in a real window, light and dark; and a change that waits for another
// member's approval, made and approved as two users would.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/collaboration/collaboration_backend.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::collaboration {
namespace {

using nlohmann::json;
using testing::kViewer;

// The one accepted member besides the owner, who also asks for the held changes and later signs in
// to approve one.
constexpr std::int64_t kMember = 2;

// Finds a label by its whole text among the widgets now mapped, so a label that exists but is not
// shown does not count. Callers compare the result with null.
GtkWidget* mapped(gtk_tests::Window& w, const std::string& text) {
  return gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) && text == gtk_label_get_text(GTK_LABEL(g));
  });
}

// Runs the main loop until the condition holds, for at most ten seconds. A timeout arrives as an
// exception and is recorded as a failure without ending the test, so callers that need the widget
// still have to check for it.
void settleUntil(gtk_tests::Window& w, const std::string& what, const std::function<bool()>& done) {
  try {
    engine::iterateUntil(done, std::chrono::seconds(10));
  } catch (const std::exception&) {
    ADD_FAILURE() << what << " never came";
    return;
  }
  // The condition can hold in the middle of an update, so the window gets a few more turns before
  // anything is pressed or photographed.
  for (int i = 0; i < 3; ++i) w.settle();
}

// Pressed as assistive technology would: the nearest pressable widget
// around the label (the last one shown, a dialog's above the page's).
void press(gtk_tests::Window& w, const std::string& label) {
  settleUntil(w, label, [&] { return mapped(w, label) != nullptr; });
  std::vector<GtkWidget*> labels = gtk_tests::findWidgets(w.window(), [&](GtkWidget* g) {
    return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) && label == gtk_label_get_text(GTK_LABEL(g));
  });
  // An ASSERT in a helper returns from the helper only; the test that called it goes on with the
  // failure recorded.
  ASSERT_FALSE(labels.empty()) << label;
  bool pressed = false;
  // Tries the label itself, then each parent in turn, and stops at the first one that takes the
  // press. Running out of parents leaves `pressed` false.
  for (GtkWidget* g = labels.back(); g && !pressed; g = gtk_widget_get_parent(g))
    pressed = gtk_tests::pressAccessibly(g);
  ASSERT_TRUE(pressed) << label;
  w.settle();
}

// Matches the accessible name, not the text typed in the field, so an entry is found whatever it
// holds. Single-line entries and text views both count.
GtkWidget* field(gtk_tests::Window& w, const std::string& label) {
  return gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    if (!(GTK_IS_ENTRY(g) || GTK_IS_TEXT_VIEW(g)) || !gtk_widget_get_mapped(g)) return false;
    const char* n = atk_object_get_name(gtk_widget_get_accessible(g));
    // ATK gives null for a widget without a name, which has to be ruled out before the comparison.
    return n && label == n;
  });
}

// Replaces the whole content of the field, so an empty text clears it.
void enterInto(gtk_tests::Window& w, const std::string& label, const std::string& text) {
  settleUntil(w, label, [&] { return field(w, label) != nullptr; });
  GtkWidget* entry = field(w, label);
  ASSERT_TRUE(entry) << label;
  // The two widgets keep their text differently: an entry holds its own, a text view has a buffer,
  // where -1 means that the text ends at its null character.
  if (GTK_IS_ENTRY(entry))
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
  else
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(entry)), text.c_str(), -1);
  w.settle();
}

class CollaborationTabsGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window runs on GTK's own main loop, where time really passes.
    app.useRealClock();
    // The reference points into the back end's own record, so the two fields set below change what
    // the page will load.
    json& c =
        backend->add(1, "Egg pool", kViewer,
                     {{{"user_id", kMember}, {"status", "accepted"}, {"role", "member"}, {"full_name", "Ama Banda"}},
                      {{"user_id", 3}, {"status", "invited"}, {"role", "member"}, {"full_name", "Chikondi"}}});
    c["distribution_mode"] = "manual";
    c["purpose"] = "Hatch and sell layer chicks from the shared incubator";
    // One removal waits in each test of this class; on the Members tab its Approve button comes
    // before those of the changes.
    backend->lists[1]["/pending-removals"] =
        json::array({{{"id", 61}, {"member_name", "Chikondi"}, {"requested_by_name", "Owner 1"}}});
    // The first held change, an update. The last argument is one JSON text, since adjacent raw
    // strings are joined. It raises the value from 1500 to 1800 and fills in notes that were null,
    // so the review has both kinds of difference to show.
    backend->holdChange(1,
                        {{"id", 31},
                         {"action", "update"},
                         {"record_type", "contribution"},
                         {"record_id", 5},
                         {"requested_by_name", "Ama Banda"},
                         {"requested_by_user_id", kMember}},
                        R"({"current_record":{"contribution_type":"feed","value_amount":1500,"notes":null},)"
                        R"("proposed_changes":{"value_amount":1800,"notes":"Two more bags"},)"
                        R"("record_type":"contribution","action":"update","requested_by_name":"Ama Banda"})");
    // The second held change, a deletion. The order of the two calls matters: the review test
    // picks its buttons by position.
    backend->holdChange(1,
                        {{"id", 32},
                         {"action", "delete"},
                         {"record_type", "sale"},
                         {"record_id", 9},
                         {"requested_by_name", "Ama Banda"},
                         {"requested_by_user_id", kMember}},
                        R"({"current_record":{"description":"Chicks to the market","total_revenue":24000},)"
                        R"("proposed_changes":{"_action":"delete"},"record_type":"sale","action":"delete",)"
                        R"("requested_by_name":"Ama Banda"})");
  }

  // Kept out of SetUp because one test needs the tab empty first.
  void fillActivity() {
    backend->listOf(1, "/activity-records") =
        json::array({{{"id", 41},
                      {"activity_type", "harvest"},
                      {"title", "First egg collection"},
                      {"value_amount", 1500},
                      {"record_date", "2025-01-05T08:00:00Z"}},
                     {{"id", 42}, {"activity_type", "purchase"}, {"title", "Feed for the second month"}}});
    // The second record has no date and a count of one, so the row is also drawn with a part
    // missing and in the singular.
    backend->listOf(1, "/hatch-records") =
        json::array({{{"chicks_hatched", 48}, {"record_date", "2025-01-21"}}, {{"chicks_hatched", 1}}});
    // The empty object is a loss with no field at all, which the page has to draw as well.
    backend->listOf(1, "/loss-records") =
        json::array({{{"item_type", "chicks"}, {"quantity", 3}, {"record_date", "2025-01-22"}}, json::object()});
  }

  // Takes the same picture in the light and then the dark theme, once the label `ready` is there.
  // `act` is handed to both runs over the same back end, so it must not change anything that the
  // second run relies on.
  void shoot(const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    for (const bool dark : {false, true})
      gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), "/collaborations/1",
                            {.name = name, .dark = dark, .ready = ready, .act = act});
  }

  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  // Declared after `app` because its initialiser uses it; members are built in the order of
  // declaration.
  std::shared_ptr<testing::CollaborationBackendState> backend = testing::serveCollaborations(app);
};

TEST_F(CollaborationTabsGtk, TheMembersTabOfTheOwner) {
  shoot("collaboration_members_owner", "Set manual percentages");
}

TEST_F(CollaborationTabsGtk, TheMembersTabOfAMember) {
  // The sign-in comes before the page is opened, so the tab is built for the member from the
  // start.
  app.signIn(UserModel{.id = kMember, .fullName = "Ama Banda", .role = "farmer"});
  shoot("collaboration_members_member", "Pending changes");
}

TEST_F(CollaborationTabsGtk, TheMembersTabWithADeletionPending) {
  // Set before the route opens, because the page reads the pending deletion when it loads.
  backend->lists[1]["/pending-deletion"] = {
      {"id", 71}, {"requested_by_name", "Ama Banda"}, {"requested_by_user_id", kMember}};
  shoot("collaboration_members_deletion", "Deletion requested by Ama Banda");
}

TEST_F(CollaborationTabsGtk, TheReviewOfAnUpdateAndOfADeletion) {
  // User 4 asked for neither of the held changes, so their Approve buttons are offered.
  app.signIn(UserModel{.id = 4, .fullName = "Thoko", .role = "farmer"});
  shoot("collaboration_review_update", "Pending changes", [](gtk_tests::Window& w) {
    // The removal's Approve comes first, then the two changes'.
    auto approves = gtk_tests::findWidgets(w.window(), [](GtkWidget* g) {
      return GTK_IS_BUTTON(g) && gtk_widget_get_mapped(g) && gtk_tests::findLabel(g, "Approve");
    });
    // One removal and two changes make three. The exact count guards the positions used next: 0 is
    // the removal, 1 the update, 2 the deletion.
    ASSERT_EQ(approves.size(), 3u);
    ASSERT_TRUE(gtk_tests::pressAccessibly(approves[1]));
    gtk_tests::waitForLabel(w, "Update contribution — requested by Ama Banda");
  });
  shoot("collaboration_review_deletion", "Pending changes", [](gtk_tests::Window& w) {
    auto approves = gtk_tests::findWidgets(w.window(), [](GtkWidget* g) {
      return GTK_IS_BUTTON(g) && gtk_widget_get_mapped(g) && gtk_tests::findLabel(g, "Approve");
    });
    ASSERT_EQ(approves.size(), 3u);
    // The deletion was held second, so its button is the last of the three.
    ASSERT_TRUE(gtk_tests::pressAccessibly(approves[2]));
    gtk_tests::waitForLabel(w, "This record will be deleted.");
  });
}

TEST_F(CollaborationTabsGtk, TheActivityTabEmptyAndFilled) {
  // Photographed before fillActivity(), since both pictures read the same back end.
  shoot("collaboration_activity_empty", "Members", [](gtk_tests::Window& w) {
    press(w, "Activity");
    // The losses are the last section of the tab, so the picture waits for their empty text.
    gtk_tests::waitForLabel(w, "No loss records yet");
  });
  fillActivity();
  shoot("collaboration_activity_filled", "Members", [](gtk_tests::Window& w) {
    press(w, "Activity");
    // The row is put together from the type, the value and the date: "harvest", 1500 and
    // 2025-01-05 of record 41.
    gtk_tests::waitForLabel(w, "Harvest • 1500 • Jan 5, 2025");
  });
}

TEST_F(CollaborationTabsGtk, EachRecordDialogWithAFieldMessage) {
  fillActivity();
  // Each case fills one field and confirms. The message need not belong to that field: the loss
  // gets a quantity but lacks an item type, and the new activity gets "-2" but lacks a title. The
  // edit starts with a title, so it is cleared to bring up the same message.
  const struct {
    const char* name;
    int section;  // the "Add" of Activity, Hatch results, Losses; -1: an activity's Edit
    const char* field;
    const char* typed;
    const char* confirm;
    const char* message;
  } dialogs[] = {
      {"collaboration_dialog_hatch", 1, "Chicks hatched *", "twelve", "Save", "Enter a whole number of chicks"},
      {"collaboration_dialog_loss", 2, "Quantity", "a few", "Save", "Enter an item type"},
      {"collaboration_dialog_activity", 0, "Quantity", "-2", "Add", "Enter a title"},
      {"collaboration_dialog_activity_edit", -1, "Title", "", "Save", "Enter a title"},
  };
  for (const auto& d : dialogs)
    shoot(d.name, "Members", [d](gtk_tests::Window& w) {
      press(w, "Activity");
      gtk_tests::waitForLabel(w, "First egg collection");
      if (d.section >= 0) {
        // The sections' buttons share the label "Add", so the one wanted is picked by its place on
        // the page.
        auto adds = gtk_tests::findWidgets(w.window(), [](GtkWidget* g) {
          return GTK_IS_BUTTON(g) && gtk_widget_get_mapped(g) && gtk_tests::findLabel(g, "Add");
        });
        // The section number indexes the list, so there must be more buttons than that number.
        ASSERT_GT(adds.size(), std::size_t(d.section));
        ASSERT_TRUE(gtk_tests::pressAccessibly(adds[std::size_t(d.section)]));
      } else {
        // The name is shared by the menus of both activities; one of them is enough to open an
        // edit.
        GtkWidget* menu = gtk_tests::findPushButton(w.window(), "Activity actions");
        ASSERT_TRUE(menu);
        ASSERT_TRUE(gtk_tests::pressAccessibly(menu));
        press(w, "Edit");
      }
      enterInto(w, d.field, d.typed);
      // press() takes the last label shown, so for "Add" this is the dialog's button and not a
      // section's.
      press(w, d.confirm);
      gtk_tests::waitForLabel(w, d.message);
    });
}

// The owner edits a record whose change waits for another member; that
// member signs in on the same window, reviews the change on the Members tab
// and confirms it; the record shows the new value.
TEST(CollaborationGtkApproval, AChangeWaitsForAnotherMemberWhoApprovesIt) {
  testsupport::AppHarness app("farmer", {.localDatabase = true, .syncOnlyWhenAsked = true});
  app.useRealClock();
  auto backend = testing::serveCollaborations(app);
  backend->add(1, "Egg pool", kViewer,
               {{{"user_id", kMember}, {"status", "accepted"}, {"role", "member"}, {"full_name", "Ama Banda"}}});
  backend->listOf(1, "/activity-records") = json::array(
      {{{"id", 41}, {"activity_type", "harvest"}, {"title", "First egg collection"}, {"value_amount", 1500}}});
  // Edits of activity records are now held for approval and not applied at once.
  backend->holdActivityChanges = true;
  const auto& themes = theme::AppTheme::defaultTheme();
  // Starts on the detail page; the router is kept as a local because the test changes the route
  // itself later on.
  platform::Router router({.routes = testsupport::AppHarness::routeTable(), .initialLocation = "/collaborations/1"});
  gtk_tests::Window w(1280, 720);
  w.mount(platform::ProviderScope(app.container(),
                                  theme::themed(themes.lightTheme, engine::make<platform::RouterView>(router))));
  // Replaces the page with an empty box when the test ends, also when an ASSERT returns early.
  // Being declared last it is destroyed first, while the window, the router and the app that the
  // page uses still exist.
  struct Unmount {
    gtk_tests::Window& w;
    ~Unmount() {
      w.mount(engine::SizedBox(0, 0));
      w.settle();
    }
  } unmount{w};

  press(w, "Activity");
  settleUntil(w, "the record", [&] { return mapped(w, "First egg collection") != nullptr; });
  GtkWidget* menu = gtk_tests::findPushButton(w.window(), "Activity actions");
  ASSERT_TRUE(menu);
  ASSERT_TRUE(gtk_tests::pressAccessibly(menu));
  press(w, "Edit");
  enterInto(w, "Value", "1800");
  press(w, "Save");
  settleUntil(w, "the pending message",
              [&] { return mapped(w, "Change pending approval from another member") != nullptr; });
  gtk_tests::shootWindow(w, "collaboration_flow_change_pending_light");
  // The edit was accepted, but the stored record must keep its old value until someone approves.
  EXPECT_EQ(backend->listOf(1, "/activity-records")[0]["value_amount"], 1500);

  // The account changes as a finished sign-in of the other member leaves it.
  app.signIn(UserModel{.id = kMember, .fullName = "Ama Banda", .role = "farmer"});
  // The app and the back end each keep their own idea of who is acting, so both have to change;
  // otherwise the approval would still count as the owner's.
  backend->actingUser = kMember;
  // Going to the list and back opens the detail page again for the new user, in place of the one
  // the owner had open.
  router.go("/collaborations");
  settleUntil(w, "the list", [&] { return mapped(w, "Egg pool") != nullptr; });
  router.go("/collaborations/1");
  settleUntil(w, "the pending change", [&] { return mapped(w, "Pending changes") != nullptr; });
  gtk_tests::shootWindow(w, "collaboration_flow_member_light");
  // This opens the review only; nothing is applied before "Confirm Approve" is pressed.
  press(w, "Approve");
  settleUntil(w, "the review", [&] { return mapped(w, "Review change before approving") != nullptr; });
  gtk_tests::shootWindow(w, "collaboration_flow_review_light");
  press(w, "Confirm Approve");
  settleUntil(w, "the approval", [&] { return mapped(w, "Change approved and applied") != nullptr; });
  // The page was opened again on the Members tab, so the Activity tab has to be chosen once more.
  press(w, "Activity");
  // This record has no date, so its line ends with the value.
  settleUntil(w, "the new value", [&] { return mapped(w, "Harvest • 1800") != nullptr; });
  // Checked in the back end too, since the label alone would not show that the stored record
  // changed from 1500.
  EXPECT_EQ(backend->listOf(1, "/activity-records")[0]["value_amount"], 1800);
}

}  // namespace
}  // namespace hub::collaboration
