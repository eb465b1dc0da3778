#pragma once
// A pull-to-refresh that ends when the reload has: invalidates an AsyncValue
// provider and waits until its new value is in. A failed reload is not thrown:
// the provider's value shows the error, so the page's refresh indicator just
// stops. `container` must outlive the wait.

#include "engine/async/task.h"
#include "platform/state/future_provider.h"

namespace platform {

template <ProviderLike P>
engine::Task<void> reloadAndWait(ProviderContainer* container, P provider) {
  container->invalidate(provider);
  try {
    auto waiting = awaitValue(container, provider);
    co_await waiting;
  } catch (...) {
  }
}

}  // namespace platform
