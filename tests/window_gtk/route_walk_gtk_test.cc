// Every page of the route table that needs no argument, opened in a real
// window against the fake back end as a screen reader meets it: at
// 1280 × 720, at 800 × 600 and back, its accessibility tree walked each time.
// Every control there is named, and neither the toolkit nor its
// accessibility layer reports a critical.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <set>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/app_harness.h"

namespace {

using platform::RouteNode;

std::string joined(const std::string& prefix, const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return (prefix == "/" ? "" : prefix) + "/" + path;
}

// Every row's full pattern that takes no path parameter, in table order.
void collectPlainPaths(const std::vector<RouteNode>& rows, const std::string& prefix, std::vector<std::string>& out) {
  for (const auto& row : rows) {
    if (row.kind == RouteNode::Kind::Shell) {
      collectPlainPaths(row.routes, prefix, out);
      continue;
    }
    const std::string pattern = joined(prefix, row.path);
    if (pattern.find(':') == std::string::npos && row.page) out.push_back(pattern);
    collectPlainPaths(row.routes, pattern, out);
  }
}

// The first-run and sign-in pages lead on by links of their own ("Sign In"),
// with no back arrow; home is the root the others are pushed over.
bool leadsBackByItsOwnLinks(const std::string& path) {
  static const std::set<std::string> pages = {
      "/home",  "/login",       "/onboarding", "/otp-verify", "/register", "/reset-password", "/reset-password/confirm",
      "/setup", "/verify-email"};
  return pages.contains(path);
}

bool isControl(AtkRole role) {
  switch (role) {
    case ATK_ROLE_PUSH_BUTTON:
    case ATK_ROLE_TOGGLE_BUTTON:
    case ATK_ROLE_CHECK_BOX:
    case ATK_ROLE_RADIO_BUTTON:
    case ATK_ROLE_COMBO_BOX:
    case ATK_ROLE_SLIDER:
    case ATK_ROLE_ENTRY:
    case ATK_ROLE_PASSWORD_TEXT: return true;
    default: return false;
  }
}

struct Walk {
  std::vector<std::string> unnamed;  // controls a screen reader cannot name
  std::vector<std::string> names;    // every name shown
};

void walk(AtkObject* node, Walk& out, int depth = 0) {
  if (depth > 200) return;
  // As a screen reader's bridge reads it: a missing state set is a critical.
  AtkStateSet* states = atk_object_ref_state_set(node);
  const bool showing = atk_state_set_contains_state(states, ATK_STATE_SHOWING);
  g_object_unref(states);
  const char* name = atk_object_get_name(node);
  if (showing && name && *name) out.names.push_back(name);
  const AtkRole role = atk_object_get_role(node);
  if (showing && isControl(role) && !(name && *name)) {
    GtkWidget* widget = GTK_IS_ACCESSIBLE(node) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(node)) : nullptr;
    std::string where = widget ? G_OBJECT_TYPE_NAME(widget) : "";
    if (widget) {
      int x = 0, y = 0;
      gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), 0, 0, &x, &y);
      where += " at " + std::to_string(x) + "," + std::to_string(y);
    }
    out.unnamed.push_back(std::string(atk_role_get_name(role)) + " (" + where + ")");
  }
  const int n = atk_object_get_n_accessible_children(node);
  for (int i = 0; i < n; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(node, i);
    if (!child) continue;
    walk(child, out, depth + 1);
    g_object_unref(child);
  }
}

Walk walkWindow(gtk_tests::Window& w) {
  Walk out;
  walk(gtk_widget_get_accessible(w.window()), out);
  return out;
}

// Whether a screen reader meets the label `text`: one that shows it has the
// accessible state "showing".
bool readerMeetsLabel(GtkWidget* window, const std::string& text) {
  for (GtkWidget* label : gtk_tests::findWidgets(
           window, [&](GtkWidget* x) { return GTK_IS_LABEL(x) && text == gtk_label_get_text(GTK_LABEL(x)); })) {
    AtkStateSet* states = atk_object_ref_state_set(gtk_widget_get_accessible(label));
    const bool showing = atk_state_set_contains_state(states, ATK_STATE_SHOWING);
    g_object_unref(states);
    if (showing) return true;
  }
  return false;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class RouteWalkGtk : public ::testing::Test {
 protected:
  RouteWalkGtk() { app.useRealClock(); }

  void show(gtk_tests::Window& w) {
    w.mount(platform::ProviderScope(app.container(), hub::theme::themed(hub::theme::AppTheme::defaultTheme().lightTheme,
                                                                        engine::make<platform::RouterView>(router))));
    settle(w);
  }

  void settle(gtk_tests::Window& w) {
    for (int i = 0; i < 200 && router.isNavigating(); ++i) {
      w.settle();
      g_usleep(5'000);
    }
    for (int i = 0; i < 8; ++i) {
      w.settle();
      g_usleep(10'000);
    }
  }

  testsupport::AppHarness app{"farmer"};
  platform::Router router{{.routes = app.routeTable(), .initialLocation = "/home"}};
};

TEST_F(RouteWalkGtk, EveryPageIsNamedAndSoundAtTheCommonSizesAndBack) {
  std::vector<std::string> paths;
  collectPlainPaths(app.routeTable(), "", paths);
  ASSERT_GT(paths.size(), 20u);
  gtk_tests::Window w(1280, 720);
  show(w);
  gtk_tests::takeToolkitWarnings();
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Pushed over the home page, as the app opens its pages.
    router.go("/home");
    settle(w);
    engine::detach(router.pushAny(path));
    settle(w);
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{1280, 720}}) {
      if (width != gtk_widget_get_allocated_width(w.window())) {
        w.resize(width, height);
        settle(w);
      }
      const Walk seen = walkWindow(w);
      for (const std::string& role : seen.unnamed) ADD_FAILURE() << path << " at " << width << ": unnamed " << role;
      if (!leadsBackByItsOwnLinks(path) && !contains(seen.names, "Back") && !contains(seen.names, "Close"))
        ADD_FAILURE() << path << " at " << width << ": no way back (now at " << router.location() << ")";
    }
    for (const std::string& line : gtk_tests::takeToolkitWarnings()) ADD_FAILURE() << path << ": " << line;
  }
  // The home shell's tabs, each chosen as a user does.
  router.go("/home");
  settle(w);
  for (const char* tab : {"Market", "Farms", "Messages", "Profile", "Home"}) {
    SCOPED_TRACE(tab);
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{1280, 720}}) {
      if (width != gtk_widget_get_allocated_width(w.window())) {
        w.resize(width, height);
        settle(w);
      }
      // A bar's or a rail's item, by its accessible name.
      GtkWidget* item = gtk_tests::findWidget(w.window(), [&](GtkWidget* x) {
        const char* name = atk_object_get_name(gtk_widget_get_accessible(x));
        const std::string n = name ? name : "";
        return gtk_widget_get_mapped(x) && (n == tab || n == std::string(tab) + ", selected") &&
               ATK_IS_ACTION(gtk_widget_get_accessible(x));
      });
      ASSERT_TRUE(item) << width;
      ASSERT_TRUE(gtk_tests::pressAccessibly(item));
      settle(w);
      const Walk seen = walkWindow(w);
      for (const std::string& role : seen.unnamed) ADD_FAILURE() << tab << " at " << width << ": unnamed " << role;
    }
    for (const std::string& line : gtk_tests::takeToolkitWarnings()) ADD_FAILURE() << tab << ": " << line;
  }
  w.mount(engine::SizedBox(0, 0));
  w.settle();
}

// A page pushed over another hides it from a screen reader, as a tab not
// chosen is hidden.
TEST_F(RouteWalkGtk, PagesUnderTheTopAndTabsNotChosenStayOutOfTheTree) {
  gtk_tests::Window w(1280, 720);
  router.go("/marketplace");
  show(w);
  ASSERT_TRUE(contains(walkWindow(w).names, "Verified sellers"));
  engine::detach(router.pushAny("/marketplace/cart"));
  settle(w);
  const Walk over = walkWindow(w);
  EXPECT_TRUE(contains(over.names, "Back"));
  EXPECT_FALSE(contains(over.names, "Verified sellers")) << "the catalogue under the cart";

  router.go("/home");
  settle(w);
  EXPECT_FALSE(readerMeetsLabel(w.window(), "Verify Identity")) << "the profile tab, not chosen";
  GtkWidget* profile = gtk_tests::findWidget(w.window(), [](GtkWidget* x) {
    const char* name = atk_object_get_name(gtk_widget_get_accessible(x));
    return GTK_IS_BUTTON(x) && gtk_widget_get_mapped(x) && name && std::string(name) == "Profile";
  });
  ASSERT_TRUE(profile);
  ASSERT_TRUE(gtk_tests::pressAccessibly(profile));
  settle(w);
  EXPECT_TRUE(readerMeetsLabel(w.window(), "Verify Identity")) << "the profile tab, chosen";
  EXPECT_TRUE(gtk_tests::takeToolkitWarnings().empty());
  w.mount(engine::SizedBox(0, 0));
  w.settle();
}

// The shell's destinations as an assistive technology holds them once read.
void collectTabs(AtkObject* node, std::vector<AtkObject*>& out, int depth = 0) {
  if (depth > 200) return;
  if (atk_object_get_role(node) == ATK_ROLE_PAGE_TAB) out.push_back(ATK_OBJECT(g_object_ref(node)));
  const int n = atk_object_get_n_accessible_children(node);
  for (int i = 0; i < n; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(node, i);
    if (!child) continue;
    collectTabs(child, out, depth + 1);
    g_object_unref(child);
  }
}

// A screen reader keeps the objects it has read and asks them again: the
// shell's destinations stay the same live objects across a resize to
// 800 × 600 and back and a change of tab (made anew, the ones it holds
// would answer no state at all, which its bridge reports as criticals).
TEST_F(RouteWalkGtk, TheDestinationsAScreenReaderHoldsStaySound) {
  gtk_tests::Window w(1280, 720);
  router.go("/home");
  show(w);
  std::vector<AtkObject*> held;
  collectTabs(gtk_widget_get_accessible(w.window()), held);
  ASSERT_GE(held.size(), 5u);
  w.resize(800, 600);
  settle(w);
  w.resize(1280, 720);
  settle(w);
  GtkWidget* market = gtk_tests::findWidget(w.window(), [](GtkWidget* x) {
    const char* name = atk_object_get_name(gtk_widget_get_accessible(x));
    return GTK_IS_BUTTON(x) && gtk_widget_get_mapped(x) && name && std::string(name) == "Market";
  });
  ASSERT_TRUE(market);
  ASSERT_TRUE(gtk_tests::pressAccessibly(market));
  settle(w);
  for (AtkObject* tab : held) {
    AtkStateSet* states = atk_object_ref_state_set(tab);
    EXPECT_TRUE(states && !atk_state_set_contains_state(states, ATK_STATE_DEFUNCT))
        << "a destination read before is gone";
    if (states) g_object_unref(states);
    g_object_unref(tab);
  }
  EXPECT_TRUE(gtk_tests::takeToolkitWarnings().empty());
  w.mount(engine::SizedBox(0, 0));
  w.settle();
}

}  // namespace
