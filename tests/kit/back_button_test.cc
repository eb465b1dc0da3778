/*
 * Taps the app bar's back button on the about page and compares the page shown afterwards with the
 * expected one. Each case builds its own router over three pages that carry the same button.
 */
#include <gtest/gtest.h>

#include "engine/testing/tester.h"
#include "platform/routing/ui/router_view.h"
#include "shared/widgets/app_bar_back_button.h"

using namespace engine;
using platform::Router;
using platform::RouterView;
using platform::RouteState;

namespace {

std::vector<platform::RouteNode> table(std::string fallback) {
  // Captures by value, because the page builders run after this function has returned.
  auto page = [fallback](const std::string& title) {
    return [title, fallback](BuildContext& c, const RouteState&) {
      return Column({Text(title), hub::widgets::appBarBackButton(c, fallback)});
    };
  };
  return {platform::route("/home", page("Home")), platform::route("/settings", page("Settings")),
          platform::route("/settings/about", page("About"))};
}

}  // namespace

TEST(AppBarBackButton, PopsWhenItCanElseGoesToTheFallback) {
  struct Case {
    std::string fallback;
    bool pushed;
    const char* shownAfter;
  } cases[] = {
      {"/home", true, "Settings"},  // a page to go back to wins over the fallback
      {"/home", false, "Home"},     // nothing to pop: the fallback
      {"", false, "About"},         // nothing to pop and no fallback: stays
  };
  for (const auto& c : cases) {
    Tester tester;
    Router router({.routes = table(c.fallback), .initialLocation = c.pushed ? "/settings" : "/settings/about"});
    tester.mount(Node(RouterView(router)));
    tester.pumpUntilSettled();
    // Pushing from /settings leaves a page underneath to pop; starting at /settings/about leaves
    // none.
    if (c.pushed) {
      (void)router.pushAny("/settings/about");
      tester.pumpUntilSettled();
    }
    tester.expectText("About");
    // Each page has a Back button, so several may match; the last match is tapped.
    tester.tap(byTooltip("Back").last());
    tester.pumpUntilSettled();
    // The title is the column's first child, so the front text names the page.
    EXPECT_EQ(tester.visibleTexts().front(), c.shownAfter) << c.fallback << " " << c.pushed;
  }
}
