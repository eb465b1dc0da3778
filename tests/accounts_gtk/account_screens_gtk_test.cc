/*
 * Draws the settings, farm team and help pages in real GTK windows and checks where their texts,
 * cards and buttons end up. A test points the assets folder at the sources, then builds a Screen,
 * which signs in, registers the fake answers, mounts the page and waits for a known text. After
 * that the live widget tree is read: findLabel gives a widget, boxOf turns it into window
 * coordinates, and onScreen or plain comparisons judge the place. Loops build a fresh Screen for
 * each theme or width, and the old one is torn down before the next is made.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <set>

#include "core/help/help_index.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/asset_text.h"
#include "engine/async/main_loop.h"
#include "engine/ui/ui.h"
#include "features/farmer_team/presentation/pages/farmer_team_page.h"
#include "features/profile/presentation/pages/settings_page.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/source_assets.h"

namespace {

using namespace engine;
using Json = nlohmann::json;

hub::UserModel farmer() {
  hub::UserModel u;
  u.id = 1;
  u.fullName = "Chikondi Phiri";
  u.role = "farmer";
  u.email = "chikondi@example.mw";
  u.isVerified = true;
  return u;
}

// The second member has no email and no job title, so the page must also cope with missing fields.
// Its orders.manage permission is absent from the catalogue that serveFarmTeam gives out.
const std::vector<Json> kTwoMembers = {
    {{"id", 5},
     {"employee", {{"full_name", "Grace Mwale"}, {"email", "grace@example.mw"}}},
     {"job_title", "Egg collector"},
     {"permissions", {"farms.view", "records.view", "chat.use"}}},
    {{"id", 6}, {"employee", {{"full_name", "Yohane Banda"}}}, {"permissions", {"orders.manage"}}}};

// The farm team's answers: `members` and a two-key catalogue.
void serveFarmTeam(testsupport::AppHarness& app, const std::vector<Json>& members) {
  app.server.onJson("GET", "/api/v1/farmer-team/members", {{"items", members}});
  app.server.onJson("GET", "/api/v1/farmer-team/permissions",
                    {{"permissions", {"farms.view", "records.view"}},
                     {"descriptions", {{"farms.view", "See farms"}, {"records.view", "See records"}}}});
}

// The text each screen shows once its data is there.
std::string shownAt(const std::string& location) {
  // Any other location falls through to the help page's text. A new route needs its own line here,
  // or the Screen waits ten seconds for the wrong text and fails.
  if (location == "/settings") return "Edit Profile";
  if (location == "/farmer-team") return "Your farm team";
  return "Getting Started";
}

// One screen in a real window over the app harness, signed in as a farmer,
// the farm team served by the fake back end. Members are declared in the
// order they must go.
struct Screen {
  // Destruction runs in reverse: the window goes first, then the router its page uses, then the
  // app that owns the container.
  testsupport::AppHarness app{"farmer"};
  platform::Router router;
  gtk_tests::Window window;

  Screen(const std::string& location, bool dark, std::vector<Json> members = kTwoMembers, int width = 1280)
      : router({.routes = routes(), .initialLocation = location}), window(width, 900) {
    app.useRealClock();
    app.signIn(farmer());
    // The answers and the sign-in have to be in place before the mount, because the page may ask
    // for its data as soon as it is built.
    serveFarmTeam(app, members);
    const auto& themes = hub::theme::AppTheme::defaultTheme();
    window.mount(platform::ProviderScope(
        app.container(),
        hub::theme::themed(dark ? themes.darkTheme : themes.lightTheme, make<platform::RouterView>(router))));
    const std::string expected = shownAt(location);
    // A timeout becomes a recorded failure instead of leaving the constructor. An exception that
    // escaped here would skip ~Screen, and with it the orderly unmounting.
    try {
      engine::iterateUntil([&] { return gtk_tests::findLabel(window.window(), expected) != nullptr; },
                           std::chrono::seconds(10));
    } catch (const std::exception&) {
      ADD_FAILURE() << expected << " never showed on " << location;
    }
    window.settle();
    window.settle();
  }
  ~Screen() {
    // Swapping in an empty box takes the page down while the router and the container are still
    // alive. The members are destroyed after this body has run.
    window.mount(SizedBox(0, 0));
    window.settle();
  }

  void shoot(const std::string& name) {
    const std::string path = gtk_tests::scratchPath(name + ".png");
    // A failed ASSERT returns from shoot alone, so shootAtEverySize still goes on to its
    // reachability check.
    ASSERT_TRUE(window.screenshot(path)) << path;
    // A blank or single-coloured picture has too few colours to pass, so a page that was mounted
    // but not painted is caught.
    EXPECT_GT(window.distinctColours(), 3) << path;
  }
  // The screenshot, and every text and button within reach at the common window sizes.
  void shootAtEverySize(const std::string& name) {
    shoot(name);
    window.expectEverythingReachable(name);
  }

  // Static, because the constructor calls it while the router is still being initialised.
  static std::vector<platform::RouteNode> routes() {
    return {
        platform::route("/settings",
                        [](BuildContext&, const platform::RouteState&) { return make<hub::profile::SettingsPage>(); }),
        platform::route(
            "/farmer-team",
            [](BuildContext&, const platform::RouteState&) { return make<hub::farmer_team::FarmerTeamPage>(); }),
        platform::route("/help",
                        [](BuildContext&, const platform::RouteState&) { return make<hub::help::HelpIndexPage>(); }),
    };
  }
};

// The box of `widget` in window coordinates.
GdkRectangle boxOf(GtkWidget* widget) {
  // The size comes from the allocation, the position from translating the widget's own (0, 0) to
  // its toplevel. For an unrealized widget GTK stores no coordinates, so x and y stay 0.
  GdkRectangle r{0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
  gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), 0, 0, &r.x, &r.y);
  return r;
}

// Whether `text` shows on screen: mapped, with room, inside the window.
bool onScreen(GtkWidget* window, const std::string& text) {
  GtkWidget* label = gtk_tests::findLabel(window, text);
  if (!label || !gtk_widget_get_mapped(label)) return false;
  GdkRectangle r = boxOf(label);
  // Being mapped is not enough, since a label scrolled out of view can still be mapped. GTK
  // reports 1 by 1 for a widget that was given no space, hence the test for more than 1. In a
  // 900-pixel-high window, a label at y 880 with height 30 ends at 910 and does not count as
  // shown.
  return r.width > 1 && r.height > 1 && r.x >= 0 && r.y >= 0 &&
         r.x + r.width <= gtk_widget_get_allocated_width(window) &&
         r.y + r.height <= gtk_widget_get_allocated_height(window);
}

GtkWidget* listTileOf(GtkWidget* window, const std::string& title) {
  GtkWidget* label = gtk_tests::findLabel(window, title);
  // Climbs from the label to the nearest ancestor with the list tile's style class. A title that
  // is not found skips the loop and gives null, which the caller must check.
  for (GtkWidget* w = label; w; w = gtk_widget_get_parent(w))
    if (gtk_style_context_has_class(gtk_widget_get_style_context(w), "qh-list-tile")) return w;
  return nullptr;
}

TEST(AccountScreensGtk, SettingsFarmTeamAndHelpInBothThemes) {
  hub::setAssetsFolder(testsupport::sourceAssetsFolder());
  // Each Screen is a temporary that dies at the end of its statement, so one window is open at a
  // time. The theme suffix keeps the light and dark pictures from overwriting each other.
  for (bool dark : {false, true}) {
    const std::string theme = dark ? "_dark" : "_light";
    { Screen("/settings", dark).shootAtEverySize("settings" + theme); }
    { Screen("/farmer-team", dark).shootAtEverySize("farm_team" + theme); }
    { Screen("/farmer-team", dark, {}).shootAtEverySize("farm_team_empty" + theme); }
    { Screen("/help", dark).shootAtEverySize("help" + theme); }
  }
}

// The member list once showed nothing at all: its scroll area, laid out
// inside the page's width limit, shrank to no size.
TEST(AccountScreensGtk, FarmTeamShowsItsMembersAcrossThePage) {
  hub::setAssetsFolder(testsupport::sourceAssetsFolder());
  Screen s("/farmer-team", false);
  GtkWidget* w = s.window.window();
  // "Records" and "Manage orders" are not among the served descriptions, which say "See records"
  // and have nothing for orders.manage. The cards must therefore get these names from somewhere
  // other than that answer.
  for (const char* text : {"Your farm team", "2 active members", "Grace Mwale", "grace@example.mw", "Egg collector",
                           "Yohane Banda", "Records", "Manage orders"})
    EXPECT_TRUE(onScreen(w, text)) << text;
  // The cards fill the page's width (up to its 1200-pixel limit), one under the other.
  GtkWidget* header = gtk_tests::findLabel(w, "Your farm team");
  GtkWidget* first = gtk_tests::findLabel(w, "Grace Mwale");
  GtkWidget* second = gtk_tests::findLabel(w, "Yohane Banda");
  ASSERT_TRUE(header && first && second);
  EXPECT_LT(boxOf(header).y, boxOf(first).y);
  EXPECT_LT(boxOf(first).y, boxOf(second).y);
  // Equal left edges, together with the increasing y above, mean the cards are stacked and not set
  // side by side.
  EXPECT_EQ(boxOf(first).x, boxOf(second).x);
  GtkWidget* menus = gtk_tests::findWidget(w, [](GtkWidget* b) {
    if (!GTK_IS_BUTTON(b) || !gtk_widget_get_mapped(b)) return false;
    g_autofree gchar* tooltip = gtk_widget_get_tooltip_text(b);  // a copy of ours
    return tooltip && std::string(tooltip) == "Member actions";
  });
  ASSERT_TRUE(menus);
  const GdkRectangle menu = boxOf(menus);
  // A 1200-pixel page centred in 1280 leaves 40 on each side, so its right edge is at 1240. The
  // menu button must end after 1192 and no later than 1240, which fails if the card shrinks to its
  // content.
  EXPECT_GT(menu.x + menu.width, 1280 - 40 - 48);
  EXPECT_LE(menu.x + menu.width, 1280 - 40);
  EXPECT_LE(boxOf(header).x, 40 + 16 + 44 + 12);  // page side, card padding, avatar, gap
}

TEST(AccountScreensGtk, FarmTeamAddSheetShowsTheWholeForm) {
  hub::setAssetsFolder(testsupport::sourceAssetsFolder());
  for (bool dark : {false, true}) {
    Screen s("/farmer-team", dark);
    GtkWidget* w = s.window.window();
    GtkWidget* label = gtk_tests::findLabel(w, "Add employee");
    ASSERT_TRUE(label);
    GtkWidget* button = gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON);
    ASSERT_TRUE(button);
    // Emits the button's clicked signal directly, so no pointer position or focus is involved.
    gtk_button_clicked(GTK_BUTTON(button));
    s.window.settle();
    s.window.settle();
    s.shootAtEverySize(std::string("farm_team_sheet") + (dark ? "_dark" : "_light"));
    // "See farms" and "See records" come from the served catalogue, so seeing them shows that the
    // form lists the permissions the back end offers.
    for (const char* text : {"Full name", "Email (login)", "Password (min 6 characters)", "Job title (optional)",
                             "Permissions", "See farms", "See records", "Create account"})
      EXPECT_TRUE(onScreen(w, text)) << text;
  }
}

TEST(AccountScreensGtk, FarmTeamWithoutMembersFillsThePageWithTheEmptyState) {
  hub::setAssetsFolder(testsupport::sourceAssetsFolder());
  Screen s("/farmer-team", false, {});
  GtkWidget* w = s.window.window();
  for (const char* text : {"Invite employees and assign permissions", "No employees yet", "Add first employee"})
    EXPECT_TRUE(onScreen(w, text)) << text;
  // The empty state sits in the space under the header, not squeezed at its top.
  const GdkRectangle title = boxOf(gtk_tests::findLabel(w, "No employees yet"));
  // In the 900-pixel window the title must start between 250 and 700, which rules out both a
  // squeezed block under the header and one pushed to the bottom.
  EXPECT_GT(title.y, 250);
  EXPECT_LT(title.y, 700);
}

// Help cards are all equally wide: 720 pixels, or the page less its margins.
TEST(AccountScreensGtk, HelpCardsKeepOneWidth) {
  hub::setAssetsFolder(testsupport::sourceAssetsFolder());
  const std::vector<std::string> titles = {"Getting Started", "Farm Team", "Sales CRM", "Market Intelligence",
                                           "Accounting"};
  for (int width : {1280, 600}) {
    Screen s("/help", false, kTwoMembers, width);
    // Sets drop duplicates, so one remaining entry means that all five tiles agree.
    std::set<int> widths, lefts;
    for (const auto& title : titles) {
      GtkWidget* tile = listTileOf(s.window.window(), title);
      ASSERT_TRUE(tile) << title;
      widths.insert(boxOf(tile).width);
      lefts.insert(boxOf(tile).x);
    }
    EXPECT_EQ(widths.size(), 1u) << width;
    EXPECT_EQ(lefts.size(), 1u) << width;
    // At 1280 the limit wins: min(720, 1248) is 720, and 716 to 720 passes. At 600 the margins
    // win: min(720, 568) is 568, and 564 to 568 passes.
    const int expected = std::min(720, width - 32);
    EXPECT_GE(*widths.begin(), expected - 4) << width;  // less the card's border
    EXPECT_LE(*widths.begin(), expected) << width;
  }
}

// The window's first focus went to the current-password field and scrolled
// the page down to it.
TEST(AccountScreensGtk, SettingsOpensAtTheTop) {
  hub::setAssetsFolder(testsupport::sourceAssetsFolder());
  Screen s("/settings", false);
  GtkWidget* w = s.window.window();
  EXPECT_TRUE(onScreen(w, "Edit Profile"));
  GtkWidget* scroller = gtk_widget_get_ancestor(gtk_tests::findLabel(w, "Edit Profile"), GTK_TYPE_SCROLLED_WINDOW);
  ASSERT_TRUE(scroller);
  // An adjustment value of 0 is the very top of the scroll area. The nearest scrolled window
  // around the heading is the one that moves it.
  EXPECT_EQ(gtk_adjustment_get_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller))), 0);
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w));
  // No focus at all is fine, and so is focus on something that is not a text entry.
  EXPECT_FALSE(focus && GTK_IS_ENTRY(focus));
}

}  // namespace
