/*
 * Draws the CRM's small shared widgets and its two bulk dialogs in a GTK window, light and dark,
 * and checks the badges' labels and the width of the contact buttons. A dialog needs the context
 * of a mounted page, so DialogOpener puts up a button that opens it, and the shot's act clicks
 * that button and waits for the dialog's title. The gallery is one fixed page, and its checks find
 * widgets by label text and read their allocations, so they run once the page is laid out.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "features/crm/data/crm_stages.h"
#include "features/crm/presentation/utils/crm_bulk_dialogs.h"
#include "features/crm/presentation/widgets/crm_list_kit.h"
#include "features/crm/presentation/widgets/crm_sync_badge.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"
#include "features/crm_leads/presentation/widgets/contact_action_bar.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::crm {
namespace {

using crm_leads::ContactActionBar;
using namespace engine;
using nlohmann::json;

// Turns a dialog's Task<T> into a Task<void> that can be detached, dropping the answer. The task
// is taken by value so that the coroutine frame owns it: the click handler returns while the
// dialog is still open, and a reference would dangle.
template <typename T>
Task<void> awaitAndDrop(Task<T> asking) {
  co_await asking;
}

// A page with one button, `label`, that opens a dialog.
class DialogOpener final : public StatefulComponent {
 public:
  DialogOpener(std::string label, std::function<void(BuildContext&)> open)
      : label(std::move(label)), open(std::move(open)) {}
  std::string label;
  std::function<void(BuildContext&)> open;
  struct OpenerState final : State<DialogOpener> {
    Node build(BuildContext&) override {
      // The callback reads widget() and context() at the time of the click, so the dialog opens
      // from this state's own place in the tree.
      return Scaffold(
          {.body = Center(FilledButton({.onPressed = [this] { widget().open(context()); }, .label = widget().label}))});
    }
  };
  std::unique_ptr<StateBase> createState() const override { return std::make_unique<OpenerState>(); }
};

// These two lists feed both the gallery and the checks at the end, so a key added here is drawn
// and looked for without further changes.
const std::vector<std::string> kStageKeys{"new", "contacted", "interested", "quoted", "negotiating", "won", "lost"};
const std::vector<std::string> kSyncStatuses{"pending", "modified", "syncing", "error", "conflict"};

// The contact buttons with a phone and an address and with an address alone,
// every stage badge and sync badge, and the bar of bulk mode.
Node kitGallery() {
  std::vector<Node> stages;
  for (const auto& key : kStageKeys) stages.push_back(make<LeadStageBadge>(key));
  std::vector<Node> syncs;
  for (const auto& status : kSyncStatuses) syncs.push_back(make<CrmSyncBadge>(status));
  // The bar with a phone comes before the bar without one, and expectContactButtonsSpanTheRow
  // relies on that order to tell the two "Email" buttons apart. The selectedCount of 3 yields the
  // "3 selected" that the shot waits for.
  return Scaffold(
      {.body = ScrollView(Padding(
           EdgeInsets::all(16), Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16},
                                       {Text("Contact"), make<ContactActionBar>("+265 999 123 456", "ama@kukufarm.mw"),
                                        make<ContactActionBar>(std::nullopt, "ama@kukufarm.mw"), Text("Stages"),
                                        Wrap({.spacing = 8, .runSpacing = 8}, std::move(stages)), Text("Sync"),
                                        Wrap({.spacing = 8, .runSpacing = 8}, std::move(syncs)),
                                        CrmBulkActionBar({.selectedCount = 3,
                                                          .actions = {{"Tag", "label", [] {}},
                                                                      {"Assign", "person_add", [] {}},
                                                                      {"Delete", "delete", [] {}}}})})))});
}

// Where the button around each label `text` lies, in window coordinates,
// in the order the window holds them.
std::vector<GdkRectangle> buttonsLabelled(gtk_tests::Window& w, const std::string& text) {
  std::vector<GdkRectangle> out;
  for (GtkWidget* label : gtk_tests::findWidgets(w.window(), [&](GtkWidget* g) {
         // Unmapped labels are left out, since a widget that is not shown has no meaningful place
         // to measure.
         return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) && text == gtk_label_get_text(GTK_LABEL(g));
       })) {
    GtkWidget* button = gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON);
    // The same text may also stand outside a button, as a heading for example; such a label is
    // passed over.
    if (!button) continue;
    GtkAllocation a;
    // Only the size is taken from the allocation, because its x and y are not relative to the
    // top-level window in general. The position comes from translating the button's own origin
    // into window coordinates.
    gtk_widget_get_allocation(button, &a);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(button, w.window(), 0, 0, &x, &y);
    out.push_back({x, y, a.width, a.height});
  }
  return out;
}

void clickButtonLabelled(gtk_tests::Window& w, const std::string& text) {
  GtkWidget* label = gtk_tests::findLabel(w.window(), text);
  ASSERT_TRUE(label) << text;
  GtkWidget* button = gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON);
  ASSERT_TRUE(button) << text;
  gtk_button_clicked(GTK_BUTTON(button));
  // Several rounds, so that a dialog opened by the click, or a rebuild it starts, has time to get
  // through the loop before the caller looks at the window.
  for (int i = 0; i < 10; ++i) w.settle();
}

class CrmKitGtk : public ::testing::Test {
 protected:
  void SetUp() override { app.useRealClock(); }
  testsupport::AppHarness app{"farmer"};
};

TEST_F(CrmKitGtk, TheBulkDialogsInBothThemes) {
  const auto tags = CrmTag::listFrom(
      {{{"id", 1}, {"name", "layers"}}, {{"id", 2}, {"name", "broilers"}}, {{"id", 3}, {"name", "vaccinated"}}});
  // The second member has a job title and no employee name, so the list is also drawn for someone
  // without a full name.
  const auto members = CrmTeamMember::listFrom({{{"employee_user_id", 3}, {"employee", {{"full_name", "Ama Banda"}}}},
                                                {{"employee_user_id", 4}, {"job_title", "Vet"}}});
  for (bool dark : {false, true}) {
    gtk_tests::shootThemed(
        app,
        make<DialogOpener>("Tag leads", [&](BuildContext& c) { detach(awaitAndDrop(showCrmBulkTagDialog(c, tags))); }),
        {.name = "crm_bulk_tag_dialog", .dark = dark, .ready = "Tag leads", .act = [](gtk_tests::Window& w) {
           clickButtonLabelled(w, "Tag leads");
           gtk_tests::waitForLabel(w, "Bulk tags");
           GtkWidget* entry = gtk_tests::findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
           ASSERT_TRUE(entry);
           // The field gets one name that is not among the tags, "free range", and one that is,
           // "broilers", while "vaccinated" is picked by its button. The shot thus shows both ways
           // of choosing a tag.
           gtk_entry_set_text(GTK_ENTRY(entry), "free range, broilers");
           clickButtonLabelled(w, "vaccinated");
         }});
    gtk_tests::shootThemed(
        app,
        make<DialogOpener>("Assign leads",
                           [&](BuildContext& c) { detach(awaitAndDrop(showCrmBulkAssignDialog(c, members))); }),
        {.name = "crm_bulk_assign_dialog", .dark = dark, .ready = "Assign leads", .act = [](gtk_tests::Window& w) {
           clickButtonLabelled(w, "Assign leads");
           gtk_tests::waitForLabel(w, "Assign to");
         }});
  }
}

// The buttons share the row: with a phone the three split it, and an e-mail
// alone spans the same width.
void expectContactButtonsSpanTheRow(gtk_tests::Window& w) {
  const auto calls = buttonsLabelled(w, "Call");
  const auto emails = buttonsLabelled(w, "Email");
  // One "Call", since the second bar has no phone, and two "Email". These are ASSERTs because the
  // indexing below would run past the end otherwise.
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(emails.size(), 2u);
  const GdkRectangle first = calls[0], shared = emails[0], alone = emails[1];
  // Strictly greater, so the shared "Email" must lie to the right of "Call" with at least a pixel
  // between them.
  EXPECT_GT(shared.x, first.x + first.width);
  // Within the pixels the three lose to rounding.
  EXPECT_NEAR(alone.x, first.x, 2);
  // The expected width runs from the left edge of "Call" to the right edge of the shared "Email".
  // With "Call" at x 16 and "Email" at 500 and 230 wide, that is 500 + 230 - 16 = 714, and a lone
  // button of 711 to 717 passes.
  EXPECT_NEAR(alone.width, shared.x + shared.width - first.x, 3);
  EXPECT_GT(alone.width, 2 * shared.width);
}

TEST_F(CrmKitGtk, TheContactButtonsAndTheBadgesInBothThemes) {
  for (bool dark : {false, true}) {
    gtk_tests::shootThemed(app, kitGallery(),
                           {.name = "crm_kit", .dark = dark, .ready = "3 selected", .act = [](gtk_tests::Window& w) {
                              // The expected texts come from the same lookups the app has for
                              // stages and sync states, so a reworded label does not break the
                              // test. The sync look is dereferenced unchecked, so kSyncStatuses
                              // may hold only statuses that have one.
                              for (const auto& key : kStageKeys)
                                EXPECT_TRUE(gtk_tests::findLabel(w.window(), CrmStages::label(key))) << key;
                              for (const auto& status : kSyncStatuses)
                                EXPECT_TRUE(gtk_tests::findLabel(w.window(), offline::syncBadgeLookFor(status)->label))
                                    << status;
                              expectContactButtonsSpanTheRow(w);
                            }});
  }
}

}  // namespace
}  // namespace hub::crm
