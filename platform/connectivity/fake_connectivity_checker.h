#pragma once
// A checker whose answers a test sets: the one-shot query returns `current`
// (or fails with `queryError`), and report()/reportError() feed the stream.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/async/promise.h"

#include "platform/connectivity/connectivity_checker.h"

namespace platform::connectivity {

class FakeConnectivityChecker final : public ConnectivityChecker {
 public:
  explicit FakeConnectivityChecker(LinkKind initial = LinkKind::wifi) : current(initial) {}

  engine::Task<LinkKind> checkConnectivity() override {
    ++queries;
    if (gate) {
      auto waiting = gate->task();
      co_await waiting;
    }
    if (queryError) throw std::runtime_error(*queryError);
    co_return current;
  }
  Stream<LinkKind> onConnectivityChanged() override { return changes_.stream(); }

  // Sets the current kind and announces it.
  void report(LinkKind kind) {
    current = kind;
    changes_.add(kind);
  }
  void reportError(const std::string& message) {
    changes_.addError(std::make_exception_ptr(std::runtime_error(message)));
  }
  bool hasListener() const { return changes_.hasListener(); }

  LinkKind current;
  std::optional<std::string> queryError;
  // While set, queries wait until it is resolved (a slow platform).
  std::optional<engine::Promise<void>> gate;
  int queries = 0;

 private:
  StreamController<LinkKind> changes_;
};

}  // namespace platform::connectivity
