#pragma once
// Listenable / ChangeNotifier: "something changed" without a value — the
// refresh source of the router and of anything that re-reads on change.

#include <functional>
#include <memory>

#include "platform/streams/listener_list.h"

namespace platform {

class Listenable {
 public:
  virtual ~Listenable() = default;
  [[nodiscard]] virtual Subscription addListener(std::function<void()> listener) = 0;
};

class ChangeNotifier : public Listenable {
 public:
  [[nodiscard]] Subscription addListener(std::function<void()> listener) override {
    return listeners_->add(std::move(listener), listeners_);
  }
  void notifyListeners() {
    auto keep = listeners_;  // a listener may destroy this notifier
    keep->notify();
  }
  bool hasListeners() const { return !listeners_->empty(); }

 private:
  using List = detail::ListenerList<std::function<void()>>;
  std::shared_ptr<List> listeners_ = std::make_shared<List>();
};

}  // namespace platform
