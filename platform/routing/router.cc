/*
 * Go, push, replace and refresh requests wait in one queue, and a single detached pump resolves
 * them in turn and applies the results to a base layer and the pushed layers above it. pop and
 * pushPageAny skip the queue and act at once. After a change the stack is rebuilt from the layers
 * and listeners are notified, then callers of dropped layers get their answer. The pump holds a
 * weak pointer while it waits for redirects, so the router can be destroyed in the meantime.
 */
#include "platform/routing/router.h"

namespace platform {

namespace {

enum class Request { Go, Push, Replace, Refresh };

struct Pending {
  Request kind;
  std::string location;
  std::optional<engine::Promise<std::any>> completer;
};

// One navigation result kept in the router. shownPages counts for the base alone, since a pushed
// layer shows a single page.
struct Layer {
  Resolution resolution;
  std::string location;
  size_t shownPages = 0;
  std::optional<engine::Promise<std::any>> completer;  // pushed layers
  // Part of the page key of a pushed layer, "push:" plus the id, so a new id gives the page a new
  // identity.
  std::uint64_t id = 0;
  // A page pushed without a location of its own: the row that shows it.
  std::shared_ptr<const RouteNode> ownRow;
};

}  // namespace

struct Router::Impl {
  Router* owner = nullptr;
  std::shared_ptr<RouteTable> table;
  std::optional<Layer> base;
  std::vector<Layer> pushed;
  std::vector<StackItem> stack;
  std::deque<Pending> queue;
  bool pumping = false;
  std::uint64_t nextId = 1;
  std::vector<engine::Promise<void>> idleWaiters;
  // Gives location() a string to refer to before the first navigation is applied.
  std::string noLocation;

  const std::string& location() const {
    if (!pushed.empty()) return pushed.back().location;
    if (base) return base->location;
    return noLocation;
  }

  void rebuildStack() {
    std::vector<StackItem> next;
    if (base) appendResolution(next, base->resolution, base->shownPages);
    for (const auto& layer : pushed) appendPushed(next, layer.resolution, "push:" + std::to_string(layer.id));
    stack = std::move(next);
  }

  void changed() {
    rebuildStack();
    if (owner) owner->notifyListeners();
  }

  // Pushed layers that go away answer their callers with nothing.
  void clearPushed() {
    // Moved out first, so a caller resumed by its answer cannot change the list being walked.
    auto dropped = std::move(pushed);
    pushed.clear();
    for (auto& layer : dropped)
      if (layer.completer) layer.completer->resolve(std::any());
  }

  void applyGo(Resolution r) {
    Layer layer;
    layer.location = r.location;
    layer.shownPages = pageCount(r);
    layer.id = nextId++;
    layer.resolution = std::move(r);
    // The old layers stay alive in `dropped` until the stack is rebuilt, because the old stack may
    // point at rows they own. Their callers are answered last and see the new stack.
    auto dropped = std::move(pushed);
    pushed.clear();
    base = std::move(layer);
    changed();
    for (auto& l : dropped)
      if (l.completer) l.completer->resolve(std::any());
  }

  void apply(Pending& request, Resolution r) {
    switch (request.kind) {
      case Request::Go: applyGo(std::move(r)); break;
      case Request::Push: {
        if (!base) {  // nothing to push onto: it becomes the base
          applyGo(std::move(r));
          if (request.completer) request.completer->resolve(std::any());
          break;
        }
        Layer layer;
        layer.location = r.location;
        layer.id = nextId++;
        layer.resolution = std::move(r);
        // From here the layer answers the caller, on pop or when it is cleared.
        layer.completer = std::move(request.completer);
        pushed.push_back(std::move(layer));
        changed();
        break;
      }
      case Request::Replace:
        if (pushed.empty()) {
          applyGo(std::move(r));
        } else {
          auto& top = pushed.back();
          top.location = r.location;
          // The new id changes the key, so the new page does not take over the state of the old
          // one.
          top.id = nextId++;
          top.resolution = std::move(r);
          changed();
        }
        break;
      case Request::Refresh:
        // Nothing moves when the redirects keep the user where they are.
        if (r.ok() && r.location == location()) break;
        if (!r.ok() && base && pushed.empty() && !base->resolution.ok() && base->resolution.error == r.error) break;
        applyGo(std::move(r));
        break;
    }
  }
};

namespace {

engine::Task<void> pump(std::weak_ptr<Router::Impl> weak) {
  for (;;) {
    auto impl = weak.lock();
    if (!impl) co_return;
    if (impl->queue.empty()) {
      // Cleared before the waiters are answered, so that one which navigates at once starts a new
      // pump.
      impl->pumping = false;
      auto waiters = std::move(impl->idleWaiters);
      impl->idleWaiters.clear();
      for (auto& w : waiters) w.resolve();
      co_return;
    }
    Pending request = std::move(impl->queue.front());
    impl->queue.pop_front();
    const std::string target = request.kind == Request::Refresh ? impl->location() : request.location;
    // This copy keeps the rows alive should the router go during the wait.
    auto table = impl->table;
    impl.reset();  // the router may go away while the hook runs

    auto resolving = resolveLocation(table, target);
    Resolution resolution = co_await resolving;

    impl = weak.lock();
    if (!impl) {
      // This request has left the queue, so the destructor cannot answer it.
      if (request.completer) request.completer->resolve(std::any());
      co_return;
    }
    impl->apply(request, std::move(resolution));
    // apply deals with the completer of a push. A moved-from optional still tests true, so the
    // kind is checked too.
    if (request.completer && request.kind != Request::Push) request.completer->resolve(std::any());
  }
}

}  // namespace

Router::Router(RouterConfig config) : impl_(std::make_shared<Impl>()) {
  impl_->owner = this;
  impl_->table = std::make_shared<RouteTable>(
      RouteTable{std::move(config.routes), std::move(config.redirect), config.redirectLimit});
  if (config.refreshListenable) refreshSubscription_ = config.refreshListenable->addListener([this] { refresh(); });
  // Comes last, because the pump may run through at once and needs the owner and the table set.
  go(config.initialLocation);
}

const std::vector<RouteNode>& Router::routes() const { return impl_->table->routes; }

Router::~Router() {
  refreshSubscription_.cancel();
  // A pump that is applying a result may still hold the Impl, and must not notify through a
  // destroyed router.
  impl_->owner = nullptr;
  impl_->clearPushed();
  for (auto& p : impl_->queue)
    if (p.completer) p.completer->resolve(std::any());
  impl_->queue.clear();
}

namespace {
void enqueue(const std::shared_ptr<Router::Impl>& impl, Pending p) {
  impl->queue.push_back(std::move(p));
  if (impl->pumping) return;
  // Set before the pump starts, since the pump may drain the queue and clear the flag before
  // detach returns.
  impl->pumping = true;
  engine::detach(pump(impl));  // it reports nothing and checks liveness itself
}
}  // namespace

void Router::go(std::string location) { enqueue(impl_, {Request::Go, std::move(location), std::nullopt}); }

engine::Task<std::any> Router::pushAny(std::string location) {
  engine::Promise<std::any> completer;
  auto task = completer.task();
  enqueue(impl_, {Request::Push, std::move(location), completer});
  return task;
}

engine::Task<std::any> Router::pushPageAny(std::shared_ptr<const PageSpec> page) {
  engine::Promise<std::any> completer;
  auto task = completer.task();
  auto& impl = *impl_;
  const Layer* top = !impl.pushed.empty() ? &impl.pushed.back() : (impl.base ? &*impl.base : nullptr);
  if (!top || !top->resolution.ok()) {
    completer.resolve(std::any());
    return task;
  }
  Layer layer;
  layer.location = top->location;
  layer.id = impl.nextId++;
  layer.resolution = top->resolution;
  layer.completer = completer;
  // The page stands in the place of the page on top, inside the same shells.
  MatchStep* leaf = nullptr;
  for (auto& step : layer.resolution.match.chain)
    if (step.node->kind == RouteNode::Kind::Page && step.node->page) leaf = &step;
  if (!leaf) {
    completer.resolve(std::any());
    return task;
  }
  // A row made for this page replaces the leaf in the copied chain, while the shells above it
  // still point into the table. ownRow keeps the new row alive as long as the layer.
  auto row = std::make_shared<RouteNode>();
  row->path = leaf->node->path;
  row->page = std::move(page);
  row->name = "pushed page";
  leaf->node = row.get();
  layer.ownRow = std::move(row);
  impl.pushed.push_back(std::move(layer));
  impl.changed();
  return task;
}

bool Router::canPop() const { return !impl_->pushed.empty() || (impl_->base && impl_->base->shownPages > 1); }

bool Router::pop(std::any result) {
  // Keeps the Impl alive if a listener or a resumed caller destroys the router.
  auto impl = impl_;
  if (!impl->pushed.empty()) {
    Layer layer = std::move(impl->pushed.back());
    impl->pushed.pop_back();
    impl->changed();
    if (layer.completer) layer.completer->resolve(std::move(result));
    return true;
  }
  if (impl->base && impl->base->shownPages > 1) {
    auto& base = *impl->base;
    --base.shownPages;
    // The page below stands for its own part of the path.
    size_t seen = 0;
    for (const auto& step : base.resolution.match.chain) {
      if (step.node->kind != RouteNode::Kind::Page || !step.node->page) continue;
      // With "/farms", "/farms/12" and "/farms/12/tasks" shown, a pop leaves 2 pages, and the
      // second one sets the location to "/farms/12".
      if (++seen == base.shownPages) {
        base.location = step.matchedLocation;
        break;
      }
    }
    impl->changed();
    return true;
  }
  return false;
}

void Router::replace(std::string location) { enqueue(impl_, {Request::Replace, std::move(location), std::nullopt}); }

void Router::popOrGo(std::string fallback) {
  if (canPop())
    pop();
  else
    go(std::move(fallback));
}

void Router::refresh() {
  // One pending refresh is enough: it reads the location when it runs.
  for (const auto& p : impl_->queue)
    if (p.kind == Request::Refresh) return;
  // A refresh already being resolved has left the queue, so a notification that comes during it
  // still queues another.
  enqueue(impl_, {Request::Refresh, {}, std::nullopt});
}

const std::string& Router::location() const { return impl_->location(); }
const std::vector<StackItem>& Router::stack() const { return impl_->stack; }
bool Router::isNavigating() const { return impl_->pumping; }

engine::Task<void> Router::idle() {
  if (!impl_->pumping) return engine::ready();
  engine::Promise<void> waiter;
  auto task = waiter.task();
  // Answered when the queue runs empty, so navigations requested in the meantime are waited for
  // too.
  impl_->idleWaiters.push_back(waiter);
  return task;
}

}  // namespace platform
