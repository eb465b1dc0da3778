#pragma once
// NetworkManagerChecker: reads NetworkManager over the system D-Bus (the
// primary connection's type and the connectivity state, followed through
// PropertiesChanged). While NetworkManager's bus name has no owner (not
// installed, stopped, no system bus) it answers from GIO's GNetworkMonitor
// instead of failing every query, and switches back when the name returns.

#include <memory>
#include <string>

#include "platform/connectivity/connectivity_checker.h"

namespace platform::connectivity {

class NetworkManagerChecker final : public ConnectivityChecker {
 public:
  // Reads the system bus, or the message bus at `busAddress` (a D-Bus
  // address such as "unix:path=...") when one is given.
  explicit NetworkManagerChecker(std::string busAddress = {});
  ~NetworkManagerChecker() override;
  NetworkManagerChecker(const NetworkManagerChecker&) = delete;
  NetworkManagerChecker& operator=(const NetworkManagerChecker&) = delete;

  engine::Task<LinkKind> checkConnectivity() override;
  Stream<LinkKind> onConnectivityChanged() override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform::connectivity
