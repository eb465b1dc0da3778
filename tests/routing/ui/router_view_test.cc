/*
 * Mounts a RouterView over a real Router and checks the result by the text on screen. Taps run the
 * pages' own callbacks, which push or pop on the Router; pumpUntilSettled then lets the view catch
 * up before the next expectation. The table has one page outside the shell and three inside it,
 * one of which fails while it is built, so frames, errors and returned values can all be seen.
 */
#include "platform/routing/ui/router_view.h"

#include <gtest/gtest.h>

#include "engine/async/promise.h"
#include "engine/embed/first_screen.h"
#include "engine/testing/tester.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/ui.h"
#include "platform/routing/route_parameters.h"

namespace platform {
namespace {

using engine::BuildContext;
using engine::Node;

// Lives outside the tests because a detached coroutine writes it, after the button callback that
// started it has returned.
std::optional<int> lastPick;

std::vector<RouteNode> table() {
  return {
      route("/invoices/:token",
            [](BuildContext&, const RouteState& s) { return engine::Text("Invoice " + s.pathParameters.at("token")); }),
      shellRoute(
          [](BuildContext&, const RouteState&, Node child) {
            // The text marks the shell on screen, so a test can tell whether a page is drawn
            // inside the frame or without it.
            return engine::Column({engine::Text("Main frame"), engine::Expanded(child)});
          },
          {
              route("/farms",
                    [](BuildContext& c, const RouteState&) {
                      return engine::Column({
                          engine::Text("Farm list"),
                          engine::FilledButton({.onPressed =
                                                    [&c] {
                                                      auto picked = Router::of(c).push<int>("/farms/12");
                                                      // The task is passed as a parameter so that it lives
                                                      // in the coroutine's own frame. A capture would
                                                      // belong to the temporary lambda, which is gone at
                                                      // the end of this statement while the coroutine
                                                      // still waits for the pop.
                                                      engine::detach(
                                                          [](engine::Task<std::optional<int>> t) -> engine::Task<void> {
                                                            lastPick = co_await t;
                                                          }(std::move(picked)));
                                                    },
                                                .label = "Open farm"}),
                      });
                    }),
              route("/farms/:id",
                    [](BuildContext& c, const RouteState& s) {
                      // Throws for an id that is not a number, which the "/farms/abc" test relies
                      // on. The button converts the id to int because the caller used push<int>,
                      // and a popped value of another type would reach it as nothing.
                      const auto id = requirePathId(s, "id");
                      return engine::Column({
                          engine::Text("Farm " + std::to_string(id)),
                          engine::FilledButton(
                              {.onPressed = [&c, id] { Router::of(c).pop(int(id)); }, .label = "Pick"}),
                      });
                    }),
              route("/reports",
                    [](BuildContext&, const RouteState&) {
                      // The throw sits in a nested Builder, so it happens when that node is built
                      // and not when the route's own function runs.
                      return engine::Builder([](BuildContext&) -> Node { throw std::runtime_error("report failed"); });
                    }),
          }),
  };
}

TEST(RouterView, ShowsPagesInTheirFramesAndPushAnswersWithThePoppedValue) {
  engine::Tester tester;
  Router router({.routes = table(), .initialLocation = "/farms"});
  tester.mount(Node(RouterView(router)));
  tester.expectText("Main frame");
  tester.expectText("Farm list");

  tester.tap(engine::byText("Open farm"));
  // The tap only starts the navigation; the new page's text is expected once the view has settled.
  tester.pumpUntilSettled();
  tester.expectText("Farm 12");
  EXPECT_EQ(router.location(), "/farms/12");

  tester.tap(engine::byText("Pick"));
  tester.pumpUntilSettled();
  tester.expectText("Farm list");
  // The value has made the full trip: "/farms/12" gives the id 12, "Pick" pops it as an int, and
  // the waiting coroutine stores it.
  EXPECT_EQ(lastPick, 12);
}

// The start-up report waits for the first screen: while the first
// navigation's redirect has not answered, the frame has no page yet.
TEST(RouterView, TheFirstScreenIsShownOnceTheFirstNavigationHasAPage) {
  // The first-screen state outlives a single test, so it is cleared here, in case an earlier test
  // has shown a screen, and again at the end.
  engine::resetFirstScreenForTesting();
  // Declared before the router, whose hook refers to it, so that it is destroyed later.
  engine::Promise<std::optional<std::string>> answer;
  Router router(
      {.routes = table(), .redirect = [&answer](RouteState) { return answer.task(); }, .initialLocation = "/farms"});
  engine::Tester tester;
  tester.mount(Node(RouterView(router)));
  int shown = 0;
  engine::whenFirstScreenShown([&shown] { ++shown; });
  tester.pumpUntilSettled();
  // Settling is not enough: the view is mounted, but with the hook unanswered it has no page to
  // count as a first screen.
  EXPECT_EQ(shown, 0);

  // nullopt means no redirect, so the first navigation goes on to "/farms".
  answer.resolve(std::nullopt);
  tester.pumpUntilSettled();
  tester.expectText("Farm list");
  EXPECT_EQ(shown, 1);
  // Later waiters (a second view, a later report) run at once.
  engine::whenFirstScreenShown([&shown] { ++shown; });
  EXPECT_EQ(shown, 2);
  engine::resetFirstScreenForTesting();
}

// Going back through the engine must end in the router's own pop; otherwise the page would leave
// the screen while the caller of pushAny kept waiting.
TEST(RouterView, BackPopsThroughTheEnginesNavigator) {
  engine::Tester tester;
  Router router({.routes = table(), .initialLocation = "/farms"});
  tester.mount(Node(RouterView(router)));
  auto pending = router.pushAny("/farms/3");
  tester.pumpUntilSettled();
  tester.expectText("Farm 3");
  tester.back();
  tester.pumpUntilSettled();
  tester.expectText("Farm list");
  EXPECT_TRUE(pending.isReady());
}

TEST(RouterView, ErrorPlaceholderNotFoundAndPagesOutsideTheShell) {
  engine::Tester tester;
  Router router({.routes = table(), .initialLocation = "/farms/abc"});
  tester.mount(Node(RouterView(router)));
  // The text of the exception thrown by requirePathId, shown in place of the page while the frame
  // around it stays.
  tester.expectText("path parameter id is not an id: abc");
  tester.expectText("Main frame");

  router.go("/nowhere");
  tester.pumpUntilSettled();
  tester.expectText("Page not found");
  tester.expectText("no routes for location: /nowhere");

  router.go("/invoices/abc123");
  tester.pumpUntilSettled();
  tester.expectText("Invoice abc123");
  // The invoice row stands beside the shell in the table, so moving to it removes the frame as
  // well.
  tester.expectNoText("Main frame");
}

TEST(RouterView, APageThatFailsShowsTheErrorBoxInsideItsFrameAndBackLeavesIt) {
  std::vector<std::string> logged;
  // The logger refers to the local list, so the previous one has to be put back before the test
  // returns. The checks use EXPECT, which carries on after a failure, so the last line is still
  // reached.
  const auto previous = engine::setFaultLogger([&](const std::string& line) { logged.push_back(line); });
  engine::Tester tester;
  Router router({.routes = table(), .initialLocation = "/farms"});
  tester.mount(Node(RouterView(router)));
  auto pending = router.pushAny("/reports");
  tester.pumpUntilSettled();
  tester.expectText("Something went wrong on this page");
  tester.expectText("Main frame");
  EXPECT_EQ(logged, std::vector<std::string>{"Error on page /reports: report failed"});
  // This button belongs to the error box. It pops the failed page, which also answers the pending
  // push.
  tester.tap(engine::byText("Back"));
  tester.pumpUntilSettled();
  tester.expectText("Farm list");
  EXPECT_TRUE(pending.isReady());
  // Still one line: leaving the page does not report the failure a second time.
  EXPECT_EQ(logged.size(), 1u);
  engine::setFaultLogger(previous);
}

}  // namespace
}  // namespace platform
