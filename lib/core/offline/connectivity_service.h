#pragma once
// ConnectivityService: does the device have a network link that may reach
// the back end? Once on request (isOnline) and, after initialize(), as a
// broadcast stream that follows every report of the platform's checker.

#include <memory>
#include <optional>
#include <vector>

#include "core/offline/connectivity_status.h"
#include "engine/async/task.h"
#include "platform/connectivity/connectivity_checker.h"
#include "platform/streams/stream.h"

namespace hub::offline {

using platform::connectivity::LinkKind;

// Online when at least one reported kind is neither none nor bluetooth.
bool isOnlineFor(const std::vector<LinkKind>& kinds);
ConnectivityStatus statusFor(const std::vector<LinkKind>& kinds);

class ConnectivityService {
 public:
  // Defaults to the process-wide checker.
  explicit ConnectivityService(std::shared_ptr<platform::connectivity::ConnectivityChecker> checker = nullptr);
  ~ConnectivityService();
  ConnectivityService(const ConnectivityService&) = delete;
  ConnectivityService& operator=(const ConnectivityService&) = delete;

  // Fails with the checker's error when the query fails.
  engine::Task<bool> isOnline();
  // Publishes the first answer (only when statusStream was read before) and
  // then follows the checker's changes; a stream error publishes unknown.
  engine::Task<void> initialize();
  // Creates the controller on first read; listeners get no replay.
  platform::Stream<ConnectivityStatus> statusStream();
  void dispose();

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace hub::offline
