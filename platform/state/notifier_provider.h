#pragma once
// Notifier<S>: holds a state and publishes replacements. Subclasses give the
// first state in build(); setState(next) publishes (no notification when the
// new state equals the old one). build() runs again, on the same object, when
// a provider it watched changes or the provider is invalidated.
//
//   struct CounterNotifier : Notifier<int> {
//     int build() override { return 0; }
//     void increment() { setState(state() + 1); }
//   };
//   inline const auto counterProvider = NotifierProvider<CounterNotifier>();
//   container.read(counterProvider);               // 0
//   container.read(counterProvider).notifier() … // see Ref::notifier / ProviderContainer::notifier

#include "engine/async/life.h"
#include "platform/state/provider_container.h"

namespace platform {

namespace detail {

template <typename N, typename State>
class NotifierElement;

// What every notifier has: the state its provider holds, a way to publish a
// replacement, and the Ref of its current build. Its life ends when its
// provider is disposed: a member coroutine of a notifier is never resumed
// after that (engine/async/life.h), so it needs no mounted() check.
template <typename S>
class NotifierCore : public engine::LifeOwner {
 public:
  using StateType = S;
  virtual ~NotifierCore() = default;

  const S& state() const {
    if (!element_ || !element_->current()) throw std::logic_error("notifier state read before build");
    return *element_->current();
  }
  void setState(S next) {
    if (!element_ || element_->disposed()) return;  // late callbacks after disposal are dropped
    element_->setValue(std::move(next));
  }
  // Publishes `next` even when it equals the current state, for states whose
  // every replacement means something to listeners (a confirmed session).
  void replaceState(S next) {
    if (!element_ || element_->disposed()) return;
    element_->setValue(std::move(next), true, true);
  }
  // Valid during and after build, until the provider rebuilds or goes away.
  const Ref& ref() const { return ref_; }
  // False once the provider was disposed (for plain callbacks that may come late).
  bool mounted() const { return element_ && !element_->disposed(); }

 private:
  template <typename N, typename State>
  friend class NotifierElement;
  ValueElement<S>* element_ = nullptr;
  Ref ref_;
};

// The element of a notifier provider: it makes the notifier on the first
// build and keeps that one object across rebuilds until it is disposed.
template <typename N, typename State>
class NotifierElement : public ValueElement<State> {
 public:
  using Factory = std::function<std::unique_ptr<N>()>;
  NotifierElement(ProviderContainer& c, std::shared_ptr<const ProviderBase> id, Factory factory)
      : ValueElement<State>(c, std::move(id)), factory_(std::move(factory)) {}
  N& notifier() {
    this->ensureBuilt();
    return *notifier_;
  }

 protected:
  // The notifier, made if needed, with the Ref of the build that is starting.
  N& notifierFor(Ref ref) {
    if (!notifier_) {
      notifier_ = factory_();
      notifier_->element_ = this;
    }
    notifier_->ref_ = ref;
    return *notifier_;
  }
  void endLives() override {
    if (notifier_) notifier_->endLife();
  }
  void releaseValue() override {
    if (notifier_) notifier_->element_ = nullptr;
    notifier_.reset();
  }

 private:
  Factory factory_;
  std::unique_ptr<N> notifier_;
};

template <typename N>
std::unique_ptr<N> makeNotifier() {
  return std::make_unique<N>();
}

}  // namespace detail

template <typename S>
class Notifier : public detail::NotifierCore<S> {
 public:
  virtual S build() = 0;
};

template <typename N>
class NotifierProvider : public MadeProvider<NotifierProvider<N>, std::function<std::unique_ptr<N>()>> {
  using Base = MadeProvider<NotifierProvider<N>, std::function<std::unique_ptr<N>()>>;

 public:
  using State = typename N::StateType;
  using Value = State;
  using Factory = std::function<std::unique_ptr<N>()>;

  class Element : public detail::NotifierElement<N, State> {
   public:
    using detail::NotifierElement<N, State>::NotifierElement;

   protected:
    void performBuild(Ref ref, bool notify) override {
      try {
        this->setValue(this->notifierFor(ref).build(), notify);
      } catch (...) {
        this->setError(std::current_exception(), notify);
      }
    }
  };

  explicit NotifierProvider(Factory factory = detail::makeNotifier<N>, std::string name = {})
      : Base(std::move(factory), std::move(name)) {}
  static NotifierProvider autoDispose(Factory factory = detail::makeNotifier<N>, std::string name = {}) {
    return Base::autoDispose(std::move(factory), std::move(name));
  }
  template <typename Arg>
  static auto family(std::function<std::unique_ptr<N>(const Arg&)> factory, bool autoDispose = false) {
    return Family<NotifierProvider, Arg>(
        [factory](const Arg& a) { return NotifierProvider([factory, a] { return factory(a); }); }, autoDispose);
  }
};

}  // namespace platform
