/*
 * Keeps callbacks in order under increasing ids and calls them on each notification, even when a
 * listener changes the list or destroys the notifier during the pass. The builder's state
 * registers a callback that calls setState, moves it when the component names another notifier,
 * and removes it on dispose. It holds the notifier by raw pointer, so it consults a life token
 * before unregistering.
 */
#include "engine/ui/listenable.h"

#include <algorithm>

namespace engine {

ChangeNotifier::ListenerId ChangeNotifier::addListener(std::function<void()> fn) {
  listeners_.push_back({next_, std::move(fn)});
  return next_++;
}

void ChangeNotifier::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

bool ChangeNotifier::hasListeners() const { return !listeners_.empty(); }

void ChangeNotifier::notifyListeners() {
  // Listeners may add or remove listeners (or destroy the notifier's owner's
  // state); walk a snapshot of ids and skip those removed meanwhile.
  LifeToken life = lifeToken();
  std::vector<ListenerId> ids;
  ids.reserve(listeners_.size());
  for (auto& e : listeners_) ids.push_back(e.id);
  // A listener added during the pass has no id in the snapshot, so it first runs on the next
  // notification.
  for (ListenerId id : ids) {
    if (!life.alive()) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == listeners_.end()) continue;
    // Call a copy: a listener that removes itself or adds another could otherwise destroy or move
    // the function while it runs.
    auto fn = it->fn;
    fn();
  }
}

namespace {

class ListenableBuilderState final : public State<ListenableBuilder> {
 public:
  void initState() override { listen(widget().listenable); }
  void didUpdate(const ListenableBuilder& old) override {
    if (old.listenable != widget().listenable) {
      unlisten();
      listen(widget().listenable);
    }
  }
  void dispose() override { unlisten(); }
  Node build(BuildContext& context) override { return widget().builder(context); }

 private:
  void listen(ChangeNotifier* n) {
    on_ = n;
    onLife_ = n->lifeToken();
    id_ = n->addListener([this] { setState(); });
  }
  void unlisten() {
    if (on_ && onLife_.alive()) on_->removeListener(id_);
    on_ = nullptr;
  }
  ChangeNotifier* on_ = nullptr;
  LifeToken onLife_;
  ChangeNotifier::ListenerId id_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> ListenableBuilder::createState() const { return std::make_unique<ListenableBuilderState>(); }

}  // namespace engine
