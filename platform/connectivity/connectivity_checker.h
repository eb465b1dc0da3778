#pragma once
// ConnectivityChecker: the platform's view of the network link, reduced to
// the two operations the application relies on: a one-shot query and a
// stream of the link kind after each change (errors arrive as stream errors).

#include <memory>

#include "engine/async/task.h"
#include "platform/connectivity/link_kind.h"
#include "platform/streams/stream.h"

namespace platform::connectivity {

class ConnectivityChecker {
 public:
  virtual ~ConnectivityChecker() = default;
  virtual engine::Task<LinkKind> checkConnectivity() = 0;
  virtual Stream<LinkKind> onConnectivityChanged() = 0;

  // The process-wide checker, created on first use (NetworkManagerChecker
  // unless a test installed another).
  static std::shared_ptr<ConnectivityChecker> shared();
  // Replaces the process-wide checker (nullptr: the real one on next use).
  static void setShared(std::shared_ptr<ConnectivityChecker> checker);
};

}  // namespace platform::connectivity
