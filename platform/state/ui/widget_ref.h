#pragma once
// WidgetRef: a component's handle on the providers of the nearest
// ProviderScope. watch() during build subscribes the component: it rebuilds
// when the value changes, and the subscription ends when a later build no
// longer watches the provider (or the component goes away). listen() during
// build calls back on changes under the same rule; listenManual() hands the
// subscription to the caller (for initState).

#include <map>
#include <memory>
#include <set>

#include "engine/ui/component.h"
#include "platform/state/provider_container.h"

namespace platform {

class WidgetRef {
 public:
  explicit WidgetRef(engine::StateBase& owner) : owner_(&owner) {}
  WidgetRef(const WidgetRef&) = delete;
  WidgetRef& operator=(const WidgetRef&) = delete;

  ProviderContainer& container();

  template <ProviderLike P>
  typename P::Value watch(const P& provider) {
    auto& element = container().elementFor(provider);
    if (building_) watchedThisBuild_.insert(&element);
    if (!watched_.count(&element)) {
      engine::StateBase* owner = owner_;
      watched_.emplace(&element, container().listen(provider, [owner](const auto&, const auto&) {
        if (owner->mounted()) owner->setState();
      }));
    }
    return element.value();
  }

  template <ProviderLike P>
  typename P::Value read(const P& provider) {
    return container().read(provider);
  }

  template <ProviderLike P>
  auto& notifier(const P& provider) {
    return container().notifier(provider);
  }

  template <ProviderLike P>
  void invalidate(const P& provider) {
    container().invalidate(provider);
  }

  template <ProviderLike P>
  typename P::Value refresh(const P& provider) {
    return container().refresh(provider);
  }

  template <ProviderLike P>
  void listen(const P& provider,
              std::function<void(const std::optional<typename P::Value>&, const typename P::Value&)> fn) {
    using Fn = std::function<void(const std::optional<typename P::Value>&, const typename P::Value&)>;
    auto& element = container().elementFor(provider);
    if (building_) listenedThisBuild_.insert(&element);
    auto it = listened_.find(&element);
    if (it != listened_.end()) {
      *std::static_pointer_cast<Fn>(it->second.callback) = std::move(fn);  // the latest build's callback
      return;
    }
    auto callback = std::make_shared<Fn>(std::move(fn));
    Listening entry;
    entry.callback = callback;
    entry.subscription = container().listen(provider, [callback](const auto& prev, const auto& next) {
      auto keep = callback;
      (*keep)(prev, next);
    });
    listened_.emplace(&element, std::move(entry));
  }

  template <ProviderLike P>
  [[nodiscard]] ProviderSubscription listenManual(
      const P& provider, std::function<void(const std::optional<typename P::Value>&, const typename P::Value&)> fn,
      bool fireImmediately = false) {
    return container().listen(provider, std::move(fn), fireImmediately);
  }

  // Called around each build by ConsumerState.
  void beginBuild();
  void endBuild();
  // Ends every subscription (the component left the tree).
  void release();

 private:
  struct Listening {
    Subscription subscription;
    std::shared_ptr<void> callback;
  };
  engine::StateBase* owner_;
  ProviderContainer* container_ = nullptr;
  bool building_ = false;
  std::map<detail::ElementBase*, Subscription> watched_;
  std::set<detail::ElementBase*> watchedThisBuild_;
  std::map<detail::ElementBase*, Listening> listened_;
  std::set<detail::ElementBase*> listenedThisBuild_;
};

}  // namespace platform
