#pragma once
// Router: the navigation state of the application — a base stack (from `go`)
// with pushed pages on top, resolved through the route table and redirects.
// Navigations are applied in the order they were asked for; each one
// completes only when the redirect hook has answered, and what was shown
// stays until then (at start: nothing). A refresh source re-resolves the
// current location; when redirects send it elsewhere the router goes there.
// Observers: addListener (from ChangeNotifier), location(), stack().

#include <any>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/promise.h"
#include "platform/routing/route_resolver.h"
#include "platform/routing/route_stack.h"
#include "platform/streams/change_notifier.h"

namespace engine {
class BuildContext;
}

namespace platform {

struct RouterConfig {
  std::vector<RouteNode> routes;
  GlobalRedirect redirect;
  int redirectLimit = 5;
  std::string initialLocation = "/";
  // Re-resolves on every notification. Not owned; it must outlive the router.
  Listenable* refreshListenable = nullptr;
};

class Router : public ChangeNotifier {
 public:
  explicit Router(RouterConfig config);
  ~Router() override;
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // The target's chain of pages replaces the whole stack.
  void go(std::string location);
  // The target's page goes on top; the task completes with what pop() was
  // given (empty when popped without a result or cleared by go).
  engine::Task<std::any> pushAny(std::string location);
  template <typename T>
  engine::Task<std::optional<T>> push(std::string location);
  // Removes the top page. Returns false (and does nothing) when only one page is left.
  bool pop(std::any result = {});
  template <typename T>
  requires(!std::is_same_v<std::decay_t<T>, std::any>) bool pop(T result) { return pop(std::any(std::move(result))); }
  // A page that has no location of its own goes on top of the page shown,
  // in its shells; the location stays. Completes like pushAny.
  engine::Task<std::any> pushPageAny(std::shared_ptr<const PageSpec> page);
  bool canPop() const;
  // The top page becomes the target's page (a pushed page keeps its waiting caller).
  void replace(std::string location);
  // pop() when possible, else go(fallback).
  void popOrGo(std::string fallback);
  // Resolves the current location again (what the refresh source does).
  void refresh();

  // The rows it resolves locations against (to check a link before going there).
  const std::vector<RouteNode>& routes() const;

  // The location on screen: the top page's ("" before the first navigation ended).
  const std::string& location() const;
  const std::vector<StackItem>& stack() const;
  bool isNavigating() const;
  // Completes when every requested navigation has been applied.
  engine::Task<void> idle();

  // The router of the RouterView above `context` (std::logic_error when
  // none); defined with the view (platform/routing/ui/router_view.cc).
  static Router& of(engine::BuildContext& context);

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
  Subscription refreshSubscription_;
};

template <typename T>
engine::Task<std::optional<T>> Router::push(std::string location) {
  auto pending = pushAny(std::move(location));
  std::any result = co_await pending;
  if (!result.has_value()) co_return std::nullopt;
  if (auto* v = std::any_cast<T>(&result)) co_return *v;
  if constexpr (std::is_same_v<T, std::string>) {
    if (auto* s = std::any_cast<const char*>(&result)) co_return std::string(*s);
  }
  co_return std::nullopt;
}

}  // namespace platform
