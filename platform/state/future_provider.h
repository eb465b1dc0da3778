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
#include "platform/state/provider_container.h"

namespace platform {

namespace detail {

// Awaits `task` and hands its outcome to `apply` while the build that started
// it is still current.
template <typename T>
using Settle = std::function<void(ElementBase&, std::optional<T>, std::exception_ptr)>;

template <typename T>
engine::Task<void> settleWhenCurrent(std::weak_ptr<ElementBase> weak, std::uint64_t generation, engine::Task<T> task,
                                     Settle<T> apply) {
  std::optional<T> value;
  std::exception_ptr error;
  try {
    value.emplace(co_await task);
  } catch (...) {
    error = std::current_exception();
  }
  auto self = weak.lock();
  if (!self || self->disposed() || self->generation() != generation) co_return;
  apply(*self, std::move(value), error);
}

}  // namespace detail

template <typename T>
class FutureProvider : public ProviderBase {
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
        // Detached on purpose: it catches everything and checks liveness.
        (void)detail::settleWhenCurrent<T>(this->weak_from_this(), this->generation(), std::move(task),
                                           detail::Settle<T>([](detail::ElementBase& e, std::optional<T> v,
                                                                std::exception_ptr err) {
                                             auto& self = static_cast<Element&>(e);
                                             if (err)
                                               self.setValue(AsyncValue<T>::error(err));
                                             else
                                               self.setValue(AsyncValue<T>::data(std::move(*v)));
                                           }));
      } catch (...) {
        this->setValue(AsyncValue<T>::error(std::current_exception()), notify);
      }
    }

   private:
    Create create_;
  };

  explicit FutureProvider(Create create, std::string name = {}) : create_(std::move(create)) {
    name_ = std::move(name);
  }
  static FutureProvider autoDispose(Create create, std::string name = {}) {
    FutureProvider p(std::move(create), std::move(name));
    p.autoDispose_ = true;
    return p;
  }
  template <typename Arg>
  static auto family(std::function<engine::Task<T>(Ref, Arg)> create, bool autoDispose = false) {
    return Family<FutureProvider, Arg>(
        [create](const Arg& a) { return FutureProvider([create, a](Ref r) { return create(r, a); }); }, autoDispose);
  }

  ProviderOverride overrideWith(Create create) const {
    return {origin(), [create = std::move(create)](ProviderContainer& c, std::shared_ptr<const ProviderBase> id) {
              return std::shared_ptr<detail::ElementBase>(std::make_shared<Element>(c, std::move(id), create));
            }};
  }
  std::shared_ptr<detail::ElementBase> createElement(ProviderContainer& c,
                                                     std::shared_ptr<const ProviderBase> id) const override {
    return std::make_shared<Element>(c, std::move(id), create_);
  }
  std::shared_ptr<const ProviderBase> clone() const override { return cloneOf(*this); }

 private:
  Create create_;
};

// AsyncNotifier<T>: a notifier whose first state comes from a task. state()
// is an AsyncValue<T>; setState publishes a replacement (for instance
// AsyncValue<T>::data(updated list) after a save).
template <typename T>
class AsyncNotifier {
 public:
  using StateType = AsyncValue<T>;
  virtual ~AsyncNotifier() = default;
  virtual engine::Task<T> build() = 0;

  const AsyncValue<T>& state() const {
    if (!element_ || !element_->current()) throw std::logic_error("notifier state read before build");
    return *element_->current();
  }
  void setState(AsyncValue<T> next) {
    if (!element_ || element_->disposed()) return;
    element_->setValue(std::move(next));
  }
  const Ref& ref() const { return ref_; }
  bool mounted() const { return element_ && !element_->disposed(); }

 private:
  template <typename N>
  friend class AsyncNotifierProvider;
  detail::ValueElement<AsyncValue<T>>* element_ = nullptr;
  Ref ref_;
};

template <typename N>
class AsyncNotifierProvider : public ProviderBase {
 public:
  using State = typename N::StateType;
  using Value = State;
  using Data = std::remove_cvref_t<decltype(*std::declval<State>().value())>;
  using Factory = std::function<std::unique_ptr<N>()>;

  class Element : public detail::ValueElement<State> {
   public:
    Element(ProviderContainer& c, std::shared_ptr<const ProviderBase> id, Factory factory)
        : detail::ValueElement<State>(c, std::move(id)), factory_(std::move(factory)) {}
    N& notifier() {
      this->ensureBuilt();
      return *notifier_;
    }

   protected:
    void performBuild(Ref ref, bool notify) override {
      const auto& last = this->current();
      this->setValue(last ? last->asReloading() : State::loading(), notify);
      try {
        if (!notifier_) {
          notifier_ = factory_();
          notifier_->element_ = this;
        }
        notifier_->ref_ = ref;
        (void)detail::settleWhenCurrent<Data>(this->weak_from_this(), this->generation(), notifier_->build(),
                                              detail::Settle<Data>([](detail::ElementBase& e, std::optional<Data> v,
                                                                      std::exception_ptr err) {
                                                auto& self = static_cast<Element&>(e);
                                                if (err)
                                                  self.setValue(State::error(err));
                                                else
                                                  self.setValue(State::data(std::move(*v)));
                                              }));
      } catch (...) {
        this->setValue(State::error(std::current_exception()), notify);
      }
    }
    void releaseValue() override {
      if (notifier_) notifier_->element_ = nullptr;
      notifier_.reset();
    }

   private:
    Factory factory_;
    std::unique_ptr<N> notifier_;
  };

  explicit AsyncNotifierProvider(Factory factory = [] { return std::make_unique<N>(); }, std::string name = {})
      : factory_(std::move(factory)) {
    name_ = std::move(name);
  }
  static AsyncNotifierProvider autoDispose(Factory factory = [] { return std::make_unique<N>(); },
                                           std::string name = {}) {
    AsyncNotifierProvider p(std::move(factory), std::move(name));
    p.autoDispose_ = true;
    return p;
  }
  template <typename Arg>
  static auto family(std::function<std::unique_ptr<N>(const Arg&)> factory, bool autoDispose = false) {
    return Family<AsyncNotifierProvider, Arg>(
        [factory](const Arg& a) { return AsyncNotifierProvider([factory, a] { return factory(a); }); }, autoDispose);
  }
  ProviderOverride overrideWith(Factory factory) const {
    return {origin(), [factory = std::move(factory)](ProviderContainer& c, std::shared_ptr<const ProviderBase> id) {
              return std::shared_ptr<detail::ElementBase>(std::make_shared<Element>(c, std::move(id), factory));
            }};
  }
  std::shared_ptr<detail::ElementBase> createElement(ProviderContainer& c,
                                                     std::shared_ptr<const ProviderBase> id) const override {
    return std::make_shared<Element>(c, std::move(id), factory_);
  }
  std::shared_ptr<const ProviderBase> clone() const override { return cloneOf(*this); }

 private:
  Factory factory_;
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
  engine::Promise<Data> promise;
  auto settled = promise.task();
  auto subscription = container->listen(provider, [promise](const auto&, const typename P::Value& v) mutable {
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
