#pragma once
// Provider<T>: a value computed from other providers.
//   inline const auto totalProvider = Provider<int>([](Ref ref) { return ref.watch(aProvider) + 1; });
//   inline const auto farmNameProvider = Provider<std::string>::family<int>(
//       [](Ref ref, const int& id) { ... });

#include "platform/state/provider_container.h"

namespace platform {

template <typename T>
class Provider : public MadeProvider<Provider<T>, std::function<T(Ref)>> {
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

  using MadeProvider<Provider<T>, Create>::MadeProvider;
  template <typename Arg>
  static auto family(std::function<T(Ref, const Arg&)> create, bool autoDispose = false) {
    return Family<Provider, Arg>(
        [create](const Arg& a) { return Provider([create, a](Ref r) { return create(r, a); }); }, autoDispose);
  }

  ProviderOverride overrideWithValue(T value) const {
    return this->overrideWith([value](Ref) { return value; });
  }
};

}  // namespace platform
