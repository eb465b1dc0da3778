#pragma once
// FutureProvider<T>: the AsyncValue<T> of a task. It is loading until the
// task finishes, then data or error. A rebuild (a watched provider changed,
// invalidate) starts a new task and shows the last result as reloading; the
// result of a superseded task is dropped.
//
//   inline const auto farmsProvider = FutureProvider<Json>([](Ref ref) -> engine::Task<Json> {
//     co_return co_await ref.read(apiClientProvider)->get("/farmers/farms");
//   });

#include "engine/async/promise.h"
#include "engine/async/task.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_container.h"

namespace platform {

namespace detail {

// Awaits `task` and publishes its outcome as the element's data or error
// while the build that started it is still current; a superseded or disposed
// build drops it.
template <typename T>
engine::Task<void> settleWhenCurrent(std::weak_ptr<ElementBase> weak, std::uint64_t generation, engine::Task<T> task) {
  std::optional<T> value;
  std::exception_ptr error;
  try {
    value.emplace(co_await task);
  } catch (...) {
    error = std::current_exception();
  }
  auto self = weak.lock();
  if (!self || self->disposed() || self->generation() != generation) co_return;
  auto& element = static_cast<ValueElement<AsyncValue<T>>&>(*self);
  element.setValue(error ? AsyncValue<T>::error(error) : AsyncValue<T>::data(std::move(*value)));
}

}  // namespace detail

template <typename T>
class FutureProvider : public MadeProvider<FutureProvider<T>, std::function<engine::Task<T>(Ref)>> {
 public:
  using Value = AsyncValue<T>;
  using Create = std::function<engine::Task<T>(Ref)>;

  class Element : public detail::ValueElement<AsyncValue<T>> {
   public:
    Element(ProviderContainer& c, std::shared_ptr<const ProviderBase> id, Create create)
        : detail::ValueElement<AsyncValue<T>>(c, std::move(id)), create_(std::move(create)) {}

   protected:
    void performBuild(Ref ref, bool notify) override {
      const auto& last = this->current();
      this->setValue(last ? last->asReloading() : AsyncValue<T>::loading(), notify);
      try {
        auto task = create_(ref);
        // It catches everything and checks liveness.
        engine::detach(detail::settleWhenCurrent<T>(this->weak_from_this(), this->generation(), std::move(task)));
      } catch (...) {
        this->setValue(AsyncValue<T>::error(std::current_exception()), notify);
      }
    }

   private:
    Create create_;
  };

  using MadeProvider<FutureProvider<T>, Create>::MadeProvider;
  template <typename Arg>
  static auto family(std::function<engine::Task<T>(Ref, Arg)> create, bool autoDispose = false) {
    return Family<FutureProvider, Arg>(
        [create](const Arg& a) { return FutureProvider([create, a](Ref r) { return create(r, a); }); }, autoDispose);
  }
};

// AsyncNotifier<T>: a notifier whose first state comes from a task. state()
// is an AsyncValue<T>; setState publishes a replacement (for instance
// AsyncValue<T>::data(updated list) after a save).
template <typename T>
class AsyncNotifier : public detail::NotifierCore<AsyncValue<T>> {
 public:
  virtual engine::Task<T> build() = 0;
};

template <typename N>
class AsyncNotifierProvider : public MadeProvider<AsyncNotifierProvider<N>, std::function<std::unique_ptr<N>()>> {
  using Base = MadeProvider<AsyncNotifierProvider<N>, std::function<std::unique_ptr<N>()>>;

 public:
  using State = typename N::StateType;
  using Value = State;
  using Data = std::remove_cvref_t<decltype(*std::declval<State>().value())>;
  using Factory = std::function<std::unique_ptr<N>()>;

  class Element : public detail::NotifierElement<N, State> {
   public:
    using detail::NotifierElement<N, State>::NotifierElement;

   protected:
    void performBuild(Ref ref, bool notify) override {
      const auto& last = this->current();
      this->setValue(last ? last->asReloading() : State::loading(), notify);
      try {
        auto task = this->notifierFor(ref).build();
        engine::detach(detail::settleWhenCurrent<Data>(this->weak_from_this(), this->generation(), std::move(task)));
      } catch (...) {
        this->setValue(State::error(std::current_exception()), notify);
      }
    }
  };

  explicit AsyncNotifierProvider(Factory factory = detail::makeNotifier<N>, std::string name = {})
      : Base(std::move(factory), std::move(name)) {}
  static AsyncNotifierProvider autoDispose(Factory factory = detail::makeNotifier<N>, std::string name = {}) {
    return Base::autoDispose(std::move(factory), std::move(name));
  }
  template <typename Arg>
  static auto family(std::function<std::unique_ptr<N>(const Arg&)> factory, bool autoDispose = false) {
    return Family<AsyncNotifierProvider, Arg>(
        [factory](const Arg& a) { return AsyncNotifierProvider([factory, a] { return factory(a); }); }, autoDispose);
  }
};

}  // namespace platform

namespace platform {

// The data of an AsyncValue provider once it is no longer loading (its error
// is thrown). Keeps the provider alive while waiting; `container` must
// outlive the wait.
template <ProviderLike P>
auto awaitValue(ProviderContainer* container, P provider)
    -> engine::Task<std::remove_cvref_t<decltype(*std::declval<typename P::Value>().value())>> {
  using Data = std::remove_cvref_t<decltype(*std::declval<typename P::Value>().value())>;
  auto current = container->read(provider);
  if (!current.isLoading()) co_return current.requireValue();
  // Only the listener holds the promise: when the provider goes before it
  // settles (the page or the container disposed), the promise is abandoned
  // and this wait ends with that error instead of staying suspended.
  engine::Promise<Data> promise;
  auto settled = promise.task();
  auto subscription =
      container->listen(provider, [promise = std::move(promise)](const auto&, const typename P::Value& v) mutable {
        if (v.isLoading()) return;
        if (v.hasError())
          promise.reject(v.error());
        else
          promise.resolve(*v.value());
      });
  Data data = co_await settled;
  co_return data;
}

}  // namespace platform
