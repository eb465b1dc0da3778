#pragma once
// ChangeNotifier: the base of controllers; listeners are called in the order
// they were added. ListenableBuilder rebuilds its subtree on each change.

#include <functional>
#include <memory>
#include <vector>

#include "engine/async/life.h"
#include "engine/ui/component.h"

namespace engine {

// Its life (LifeOwner) ends when it is destroyed: holders of a raw pointer
// check lifeToken() before calling removeListener.
class ChangeNotifier : public LifeOwner {
 public:
  using ListenerId = int;
  ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;
  virtual ~ChangeNotifier() { endLife(); }

  ListenerId addListener(std::function<void()> fn);
  void removeListener(ListenerId id);
  bool hasListeners() const;

 protected:
  void notifyListeners();

 private:
  struct Entry {
    ListenerId id;
    std::function<void()> fn;
  };
  std::vector<Entry> listeners_;
  ListenerId next_ = 1;
};

// Rebuilds `builder` whenever `listenable` notifies.
class ListenableBuilder final : public StatefulComponent {
 public:
  ListenableBuilder(ChangeNotifier& listenable, std::function<Node(BuildContext&)> builder)
      : listenable(&listenable), builder(std::move(builder)) {}
  ChangeNotifier* listenable;
  std::function<Node(BuildContext&)> builder;
  std::unique_ptr<StateBase> createState() const override;
};

}  // namespace engine
