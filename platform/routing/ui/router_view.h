#pragma once
// RouterView: shows a Router's pages through the engine's page stack, shells
// as frames around nested stacks, and hands the router to the pages below
// (Router::of(context).go("/home")). Builders of the route table:
//
//   route("/farms/:id", [](BuildContext& c, const RouteState& s) {
//     return make<FarmDetailPage>(requirePathId(s, "id"));
//   })
//   shellRoute([](BuildContext&, const RouteState& s, Node child) { return make<Frame>(child); }, {...})
//
// A builder that throws (a path id that is not a number) shows an error
// placeholder in place of its page; a location that resolves to no page or
// to a routing error shows the not-found page with the error text. A page
// that throws later, in its build, layout or a handler, is replaced by
// pageFaultBox, whose Back leaves it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/component.h"
#include "platform/routing/router.h"

namespace platform {

using PageBuilder = std::function<engine::Node(engine::BuildContext&, const RouteState&)>;
using ShellBuilder = std::function<engine::Node(engine::BuildContext&, const RouteState&, engine::Node child)>;

struct BuiltPage final : PageSpec {
  explicit BuiltPage(PageBuilder b) : build(std::move(b)) {}
  PageBuilder build;
};
struct BuiltShell final : ShellSpec {
  explicit BuiltShell(ShellBuilder b) : build(std::move(b)) {}
  ShellBuilder build;
};

RouteNode route(std::string path, PageBuilder build, std::vector<RouteNode> children = {});
RouteNode shellRoute(ShellBuilder build, std::vector<RouteNode> children);

// Pushes a page built by `build` (it gets the state of the page below) with
// no location of its own; completes with what pop() was given.
engine::Task<std::any> pushBuiltPage(Router& router, PageBuilder build);

// The default not-found page and error placeholder; both show `error`.
engine::Node notFoundPage(const std::string& error);
engine::Node pageErrorPlaceholder(const std::string& error);
// What a page that failed shows in its place (each page stands in an
// engine::ErrorBoundary): "Something went wrong on this page", and "Back"
// running `onBack` when there is one.
engine::Node pageFaultBox(engine::BuildContext& context, std::function<void()> onBack);

class RouterView final : public engine::StatefulComponent {
 public:
  explicit RouterView(Router& router, PageBuilder notFound = {}) : router(&router), notFound(std::move(notFound)) {}
  Router* router;
  PageBuilder notFound;  // receives the state with `error` set; default notFoundPage
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace platform
