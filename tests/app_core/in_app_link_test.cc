/*
 * Checks which link texts may be followed inside the app, first against a small route table and
 * then against the app's own. A link needs a matching route, and a page that takes a local file is
 * refused even though its route exists.
 */
#include "core/routing/in_app_link.h"

#include <gtest/gtest.h>

#include "app/route_table.h"

namespace hub::routing {
namespace {

std::shared_ptr<const platform::ShellSpec> aShell() { return std::make_shared<platform::ShellSpec>(); }

// A few rows shaped like the app's: top-level pages, a parameter, children,
// a shell and the page that takes a local image.
std::vector<platform::RouteNode> smallTable() {
  using platform::route;
  // The page builders are null because these tests only match paths and never open a page.
  return {
      route("/orders", nullptr),
      route("/farms/:id", nullptr, {route("tasks", nullptr)}),
      platform::shellRoute(aShell(), {route("/admin/dashboard", nullptr)}),
      route("/ai/vet-contributions", nullptr),
  };
}

struct LinkCase {
  const char* link;
  bool inApp;
};

TEST(InAppLink, OnlyAPathOfTheTableThatTakesNoLocalFileIsFollowed) {
  const auto table = smallTable();
  // A query or a final slash does not prevent a match, but a blank or newline does. "//host" and
  // "/\host" begin like paths yet can be read as another host.
  const LinkCase cases[] = {
      {"/orders", true},
      {"/orders?status=open", true},
      {"/orders/", true},
      {"/farms/12", true},
      {"/farms/12/tasks", true},
      {"/admin/dashboard", true},
      {"", false},
      {"/", false},
      {"orders", false},
      {" /orders", false},
      {"/orders\n", false},
      {"//evil.example/x", false},
      {"/\\evil.example/x", false},
      {"https://example.org/x", false},
      {"javascript:alert(1)", false},
      {"/no/such/page", false},
      {"/farms/12/nothing", false},
      {"/ai/vet-contributions", false},
      {"/ai/vet-contributions?imagePath=/etc/passwd", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isInAppLink(table, c.link), c.inApp) << '"' << c.link << '"';
}

TEST(InAppLink, ReadsTheAppsOwnTable) {
  const auto table = buildRouteTable();
  EXPECT_TRUE(isInAppLink(table, "/orders"));
  EXPECT_TRUE(isInAppLink(table, "/collaborations/5"));
  EXPECT_FALSE(isInAppLink(table, "/no/such/page"));
  EXPECT_FALSE(isInAppLink(table, "/ai/vet-contributions?imagePath=/etc/passwd"));
}

}  // namespace
}  // namespace hub::routing
