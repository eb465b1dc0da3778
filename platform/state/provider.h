#pragma once
// Provider<T>: a value computed from other providers.
//   inline const auto totalProvider = Provider<int>([](Ref ref) { return ref.watch(aProvider) + 1; });
//   inline const auto farmNameProvider = Provider<std::string>::family<int>(
//       [](Ref ref, const int& id) { ... });

#include "platform/state/provider_container.h"

namespace platform {

template <typename T>
class Provider : public ProviderBase {
 public:
  using Value = T;
  using Create = std::function<T(Ref)>;

  class Element : public detail::ValueElement<T> {
   public:
    Element(ProviderContainer& c, std::shared_ptr<const ProviderBase> id, Create create)
        : detail::ValueElement<T>(c, std::move(id)), create_(std::move(create)) {}

   protected:
    void performBuild(Ref ref, bool notify) override {
      try {
        this->setValue(create_(ref), notify);
      } catch (...) {
        this->setError(std::current_exception(), notify);
      }
    }

   private:
    Create create_;
  };

  explicit Provider(Create create, std::string name = {}) : create_(std::move(create)) { name_ = std::move(name); }
  static Provider autoDispose(Create create, std::string name = {}) {
    Provider p(std::move(create), std::move(name));
    p.autoDispose_ = true;
    return p;
  }
  template <typename Arg>
  static auto family(std::function<T(Ref, const Arg&)> create, bool autoDispose = false) {
    return Family<Provider, Arg>([create](const Arg& a) { return Provider([create, a](Ref r) { return create(r, a); }); },
                                 autoDispose);
  }

  ProviderOverride overrideWithValue(T value) const {
    return overrideWith([value](Ref) { return value; });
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

}  // namespace platform
