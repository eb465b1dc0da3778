/*
 * Turns a push source into provider state: performBuild runs the create function, listens to the
 * stream it returns, and each event becomes the element's new value. The callbacks hold the
 * element only weakly, so an event that arrives after the element is gone or disposed is dropped.
 * A Stream is itself a weak view, so the StreamController behind it must be owned by something
 * that outlives the create call.
 */
#pragma once
// StreamProvider<T>: the AsyncValue<T> of a stream — loading until the first
// event, then the latest data or error. The subscription ends with the build.

#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/streams/stream.h"

namespace platform {

template <typename T>
class StreamProvider : public MadeProvider<StreamProvider<T>, std::function<Stream<T>(Ref)>> {
 public:
  using Value = AsyncValue<T>;
  using Create = std::function<Stream<T>(Ref)>;

  class Element : public detail::ValueElement<AsyncValue<T>> {
   public:
    Element(ProviderContainer& c, std::shared_ptr<const ProviderBase> id, Create create)
        : detail::ValueElement<AsyncValue<T>>(c, std::move(id)), create_(std::move(create)) {}

   protected:
    void performBuild(Ref ref, bool notify) override {
      const auto& last = this->current();
      this->setValue(last ? last->asReloading() : AsyncValue<T>::loading(), notify);
      try {
        Stream<T> stream = create_(ref);
        std::weak_ptr<detail::ElementBase> weak = this->weak_from_this();
        auto publish = [weak](AsyncValue<T> v) {
          if (auto self = weak.lock(); self && !self->disposed()) static_cast<Element&>(*self).setValue(std::move(v));
        };
        // No onDone is passed, so the last value stays when the stream ends. A stream that is
        // already closed leaves the value set above.
        this->keepSubscription(stream.listen([publish](const T& v) { publish(AsyncValue<T>::data(v)); },
                                             [publish](std::exception_ptr e) { publish(AsyncValue<T>::error(e)); }));
      } catch (...) {
        // A throw from create becomes an error value, just like an error event.
        this->setValue(AsyncValue<T>::error(std::current_exception()), notify);
      }
    }

   private:
    Create create_;
  };

  using MadeProvider<StreamProvider<T>, Create>::MadeProvider;
  template <typename Arg>
  static auto family(std::function<Stream<T>(Ref, const Arg&)> create, bool autoDispose = false) {
    return Family<StreamProvider, Arg>(
        [create](const Arg& a) { return StreamProvider([create, a](Ref r) { return create(r, a); }); }, autoDispose);
  }
};

}  // namespace platform
