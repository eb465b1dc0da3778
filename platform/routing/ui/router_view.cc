/*
 * Turns a Router's stack of items into engine pages and rebuilds them when the router notifies its
 * listeners. The view's state subscribes to the router, and its build walks the stack: stackOf
 * makes a page stack, pagesOf makes one page per item, and a shell item goes back into stackOf for
 * its nested items. One router pointer travels through the whole walk to serve pops, and is also
 * published in an inherited component, where Router::of finds it. The route-table helpers wrap
 * plain builder functions in spec objects, which the walk recovers later by dynamic cast.
 */
#include "platform/routing/ui/router_view.h"

#include <stdexcept>

#include "engine/embed/first_screen.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/overlay.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/content.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/primitives/layout.h"
#include "engine/ui/theme_data.h"

namespace platform {
namespace {

// Holds the router by plain pointer and does not own it, so the router has to outlive the view.
class RouterData final : public engine::InheritedComponent {
 public:
  RouterData(Router* router, engine::Node child) : engine::InheritedComponent(std::move(child)), router(router) {}
  Router* router;
  // Compares the pointer, not the stack: navigation within the same router does not count as a
  // change here. The cast needs `old` to be a RouterData.
  bool updateShouldNotify(const engine::InheritedComponent& old) const override {
    return static_cast<const RouterData&>(old).router != router;
  }
};

// Chooses what a non-shell item shows. The lambdas capture copies of the state and builders, so
// they can still run after the StackItem is gone.
engine::Node pageContent(const StackItem& item, const PageBuilder& notFound) {
  if (item.kind == StackItem::Kind::Error) {
    RouteState state = item.state;
    return engine::Builder([state, notFound](engine::BuildContext& c) {
      return notFound ? notFound(c, state) : notFoundPage(state.error.value_or(""));
    });
  }
  // Null when the node's spec is not a BuiltPage; the builder below then shows a placeholder.
  // Items that are not errors must carry a node, since it is dereferenced unchecked.
  auto built = std::dynamic_pointer_cast<const BuiltPage>(item.node->page);
  RouteState state = item.state;
  return engine::Builder([built, state](engine::BuildContext& c) -> engine::Node {
    if (!built) return pageErrorPlaceholder("no page builder for " + state.matchedLocation);
    // Covers only the call to the builder, so a bad path parameter costs one page its content. An
    // exception not derived from std::exception passes through.
    try {
      return built->build(c, state);
    } catch (const std::exception& e) {
      return pageErrorPlaceholder(e.what());
    }
  });
}

// Declared ahead because stackOf and pagesOf call each other, one level deeper for each nested
// shell.
std::vector<engine::Page> pagesOf(const std::vector<StackItem>& items, Router* router, const PageBuilder& notFound);

engine::Node stackOf(const std::vector<StackItem>& items, Router* router, const PageBuilder& notFound) {
  engine::PageStackProps props;
  props.pages = pagesOf(items, router, notFound);
  // The page argument is ignored: a pop from a nested stack goes to the same router as one from
  // the outermost, and the router decides what leaves.
  props.onPop = [router](const engine::Page&, std::any result) { return router->pop(std::move(result)); };
  return engine::PageStack(std::move(props));
}

std::vector<engine::Page> pagesOf(const std::vector<StackItem>& items, Router* router, const PageBuilder& notFound) {
  std::vector<engine::Page> pages;
  for (const auto& item : items) {
    engine::Page page;
    page.key = engine::Key(item.key);
    // An item without a matched location, as a failed lookup may leave it, is named by its full
    // location instead.
    page.name = item.state.matchedLocation.empty() ? item.state.location : item.state.matchedLocation;
    if (item.kind == StackItem::Kind::Shell) {
      // When the spec is not a BuiltShell, the nested stack is shown bare, so its pages stay
      // reachable without the frame.
      auto built = std::dynamic_pointer_cast<const BuiltShell>(item.node->shell);
      engine::Node nested = stackOf(item.nested, router, notFound);
      RouteState state = item.state;
      page.child = engine::Builder(
          [built, state, nested](engine::BuildContext& c) { return built ? built->build(c, state, nested) : nested; });
    } else {
      // A fault in the page's build, layout or handlers ends at its boundary.
      page.child = engine::make<engine::ErrorBoundary>(
          engine::ErrorBoundaryProps{.child = pageContent(item, notFound),
                                     .location = item.state.location,
                                     .fallback = [router](engine::BuildContext& c) {
                                       // popOrGo gets "/" as its target, so Back also has
                                       // somewhere to lead from a page that was opened directly.
                                       return pageFaultBox(c, [router] { router->popOrGo("/"); });
                                     }});
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

class RouterViewState final : public engine::State<RouterView> {
 public:
  void initState() override {
    // Announced before any build, and answered by firstScreenShown() in build() once the router
    // has something to show.
    engine::expectFirstScreen();
    subscribe();
  }
  void didUpdate(const RouterView& old) override {
    // The listener belongs to one router, so a rebuilt widget with the same pointer keeps its
    // subscription.
    if (old.router != widget().router) subscribe();
  }
  void dispose() override { subscription_.cancel(); }

  engine::Node build(engine::BuildContext&) override {
    Router* router = widget().router;
    // An empty stack does not count as a first screen; the listener triggers another build when
    // the router changes. Later builds make this call again.
    if (!router->stack().empty()) engine::firstScreenShown();
    return engine::Node(
        std::make_shared<const RouterData>(router, stackOf(router->stack(), router, widget().notFound)));
  }

 private:
  void subscribe() {
    subscription_ = widget().router->addListener([this] {
      // A notification that arrives while the state is not mounted is dropped instead of
      // scheduling a rebuild.
      if (mounted()) setState();
    });
  }
  Subscription subscription_;
};

}  // namespace

RouteNode route(std::string path, PageBuilder build, std::vector<RouteNode> children) {
  // The explicit conversion to a PageSpec pointer selects the route() overload that takes a spec,
  // not this one again.
  return route(std::move(path), std::shared_ptr<const PageSpec>(std::make_shared<BuiltPage>(std::move(build))),
               std::move(children));
}

RouteNode shellRoute(ShellBuilder build, std::vector<RouteNode> children) {
  return shellRoute(std::shared_ptr<const ShellSpec>(std::make_shared<BuiltShell>(std::move(build))),
                    std::move(children));
}

engine::Node notFoundPage(const std::string& error) {
  return engine::Center(engine::Column({engine::Text("Page not found"), engine::Text(error)}));
}

engine::Node pageErrorPlaceholder(const std::string& error) { return engine::Center(engine::Text(error)); }

engine::Node pageFaultBox(engine::BuildContext& context, std::function<void()> onBack) {
  const engine::ThemeData& theme = engine::Theme::of(context);
  engine::TextStyle style = theme.text("titleMedium");
  style.color = theme.color("onSurface");
  std::vector<engine::Node> children = {engine::Icon("error_outline", {.size = 48, .color = theme.color("error")}),
                                        engine::Text("Something went wrong on this page", {.style = style})};
  // An empty callback leaves the box without a button.
  if (onBack)
    children.push_back(engine::FilledButton({.onPressed = std::move(onBack), .label = "Back", .icon = "arrow_back"}));
  return engine::Scaffold({.body = engine::Center(engine::Column({.mainAxis = engine::MainAxisAlignment::Center,
                                                                  .crossAxis = engine::CrossAxisAlignment::Center,
                                                                  .size = engine::MainAxisSize::Min,
                                                                  .spacing = 12},
                                                                 std::move(children)))});
}

std::unique_ptr<engine::StateBase> RouterView::createState() const { return std::make_unique<RouterViewState>(); }

// Returns the router of the enclosing RouterView by reference. A context outside any view is a
// programming error and throws instead of yielding null.
Router& Router::of(engine::BuildContext& context) {
  auto* data = context.find<RouterData>();
  if (!data || !data->router) throw std::logic_error("no RouterView above this component");
  return *data->router;
}

engine::Task<std::any> pushBuiltPage(Router& router, PageBuilder build) {
  // Wrapped as a BuiltPage because pageContent accepts no other spec type for a page.
  return router.pushPageAny(std::make_shared<BuiltPage>(std::move(build)));
}

}  // namespace platform
