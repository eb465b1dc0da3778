#pragma once
// ChangeNotifier: the base of controllers; listeners are called in the order
// they were added. ListenableBuilder rebuilds its subtree on each change.

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/component.h"

namespace engine {

class ChangeNotifier {
 public:
  using ListenerId = int;
  ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;
  virtual ~ChangeNotifier() = default;

  ListenerId addListener(std::function<void()> fn);
  void removeListener(ListenerId id);
  bool hasListeners() const;
  // Expires when the notifier is destroyed: holders of a raw pointer check it
  // before calling removeListener.
  std::weak_ptr<void> lifeToken() const { return token_; }

 protected:
  void notifyListeners();

 private:
  struct Entry {
    ListenerId id;
    std::function<void()> fn;
  };
  std::vector<Entry> listeners_;
  ListenerId next_ = 1;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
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
