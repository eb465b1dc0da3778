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

#include "platform/state/provider_container.h"

namespace platform {

template <typename S>
class Notifier {
 public:
  using StateType = S;
  virtual ~Notifier() = default;
  virtual S build() = 0;

  const S& state() const {
    if (!element_ || !element_->current()) throw std::logic_error("notifier state read before build");
    return *element_->current();
  }
  void setState(S next) {
    if (!element_ || element_->disposed()) return;  // late callbacks after disposal are dropped
    element_->setValue(std::move(next));
  }
  // Valid during and after build, until the provider rebuilds or goes away.
  const Ref& ref() const { return ref_; }
  bool mounted() const { return element_ && !element_->disposed(); }

 private:
  template <typename N>
  friend class NotifierProvider;
  detail::ValueElement<S>* element_ = nullptr;
  Ref ref_;
};

template <typename N>
class NotifierProvider : public ProviderBase {
 public:
  using State = typename N::StateType;
  using Value = State;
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
      try {
        if (!notifier_) {
          notifier_ = factory_();
          notifier_->element_ = this;
        }
        notifier_->ref_ = ref;
        this->setValue(notifier_->build(), notify);
      } catch (...) {
        this->setError(std::current_exception(), notify);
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

  explicit NotifierProvider(Factory factory = [] { return std::make_unique<N>(); }, std::string name = {})
      : factory_(std::move(factory)) {
    name_ = std::move(name);
  }
  static NotifierProvider autoDispose(Factory factory = [] { return std::make_unique<N>(); }, std::string name = {}) {
    NotifierProvider p(std::move(factory), std::move(name));
    p.autoDispose_ = true;
    return p;
  }
  template <typename Arg>
  static auto family(std::function<std::unique_ptr<N>(const Arg&)> factory, bool autoDispose = false) {
    return Family<NotifierProvider, Arg>(
        [factory](const Arg& a) { return NotifierProvider([factory, a] { return factory(a); }); }, autoDispose);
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
