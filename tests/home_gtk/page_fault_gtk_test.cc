// A page whose build throws, in a real window: the error box stands in its
// place, the tabs of the shell around it keep working, and Back leaves it.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <stdexcept>

#include "engine/ui/error_boundary.h"
#include "engine/ui/ui.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "tests/gtk/gtk_fixture.h"

namespace {

using engine::BuildContext;
using engine::Node;
using platform::RouteState;

// The label `text`, drawn in the window (not on a page hidden below another).
bool shown(GtkWidget* window, const std::string& text) {
  return gtk_tests::findWidget(window, [&](GtkWidget* w) {
           return GTK_IS_LABEL(w) && text == gtk_label_get_text(GTK_LABEL(w)) && gtk_widget_is_drawable(w);
         }) != nullptr;
}

void press(GtkWidget* window, const std::string& label) {
  GtkWidget* text = gtk_tests::findWidget(window, [&](GtkWidget* w) {
    return GTK_IS_LABEL(w) && label == gtk_label_get_text(GTK_LABEL(w)) && gtk_widget_is_drawable(w);
  });
  ASSERT_TRUE(text) << label;
  GtkWidget* button = gtk_widget_get_ancestor(text, GTK_TYPE_BUTTON);
  ASSERT_TRUE(button) << label;
  gtk_button_clicked(GTK_BUTTON(button));
}

// Two tabs in a shell; the second one's page throws in its build.
std::vector<platform::RouteNode> tabs(platform::Router*& router) {
  auto page = [](const char* title) {
    return [title](BuildContext&, const RouteState&) {
      return engine::Scaffold({.body = engine::Center(engine::Text(title))});
    };
  };
  return {platform::shellRoute(
      [&router](BuildContext&, const RouteState& s, Node child) {
        const int selected = s.location == "/ledger" ? 1 : 0;
        return engine::Row(
            {.crossAxis = engine::CrossAxisAlignment::Stretch},
            {engine::NavigationRail(
                 {.destinations = {{.icon = "home", .label = "Overview"}, {.icon = "book", .label = "Ledger"}},
                  .selected = selected,
                  .onSelected = [&router](int i) { router->go(i == 0 ? "/overview" : "/ledger"); }}),
             engine::Expanded(std::move(child))});
      },
      {platform::route("/overview", page("Overview page")),
       platform::route("/ledger",
                       [](BuildContext&, const RouteState&) {
                         return engine::Builder(
                             [](BuildContext&) -> Node { throw std::out_of_range("ledger build failed"); });
                       }),
       platform::route("/ledger/entry", page("Entry page"))})};
}

TEST(PageFaultGtk, TheErrorBoxStandsInThePagesPlaceAndTheTabsStillWork) {
  std::vector<std::string> logged;
  const auto previous = engine::setFaultLogger([&](const std::string& line) { logged.push_back(line); });
  platform::Router* routerRef = nullptr;
  platform::Router router({.routes = tabs(routerRef), .initialLocation = "/overview"});
  routerRef = &router;
  gtk_tests::Window w(1280, 720);
  w.mount(Node(platform::RouterView(router)));
  w.settle();
  ASSERT_TRUE(shown(w.window(), "Overview page"));

  press(w.window(), "Ledger");
  w.settle();
  EXPECT_TRUE(shown(w.window(), "Something went wrong on this page"));
  EXPECT_EQ(logged, std::vector<std::string>{"Error on page /ledger: ledger build failed"});
  w.expectEverythingReachable("page_fault");

  // The tabs still work, and a page that failed fails again on its own.
  press(w.window(), "Overview");
  w.settle();
  EXPECT_TRUE(shown(w.window(), "Overview page"));
  EXPECT_FALSE(shown(w.window(), "Something went wrong on this page"));

  // Back leaves a failed page pushed on top of another.
  auto pushed = router.pushAny("/ledger");
  w.settle();
  EXPECT_TRUE(shown(w.window(), "Something went wrong on this page"));
  press(w.window(), "Back");
  w.settle();
  EXPECT_TRUE(shown(w.window(), "Overview page"));
  EXPECT_FALSE(shown(w.window(), "Something went wrong on this page"));
  EXPECT_EQ(logged.size(), 2u);

  w.mount(engine::SizedBox(0, 0));
  w.settle();
  engine::setFaultLogger(previous);
}

}  // namespace
