/*
 * Turns the link kinds reported by the platform checker into online or offline, for a single query
 * or a stream. The state sits in a shared core: statusStream creates the controller, initialize
 * publishes one answer and then subscribes, and dispose drops both. The stream must be read before
 * initialize, since a status that finds no controller is discarded.
 */
#include "core/offline/connectivity_service.h"

#include <algorithm>

namespace hub::offline {

// An empty list gives false, as does {none, bluetooth}; one other kind is enough for true.
bool isOnlineFor(const std::vector<LinkKind>& kinds) {
  return std::any_of(kinds.begin(), kinds.end(),
                     [](LinkKind k) { return k != LinkKind::none && k != LinkKind::bluetooth; });
}

ConnectivityStatus statusFor(const std::vector<LinkKind>& kinds) {
  return isOnlineFor(kinds) ? ConnectivityStatus::online : ConnectivityStatus::offline;
}

// Shared with the change subscription's callbacks, so a report that arrives
// while the service is being torn down finds a live (if empty) core.
struct ConnectivityService::Core {
  std::shared_ptr<platform::connectivity::ConnectivityChecker> checker;
  std::unique_ptr<platform::StreamController<ConnectivityStatus>> controller;
  std::optional<platform::Subscription> subscription;
};

ConnectivityService::ConnectivityService(std::shared_ptr<platform::connectivity::ConnectivityChecker> checker)
    : core_(std::make_shared<Core>()) {
  core_->checker = checker ? std::move(checker) : platform::connectivity::ConnectivityChecker::shared();
}

ConnectivityService::~ConnectivityService() { dispose(); }

engine::Task<bool> ConnectivityService::isOnline() {
  auto core = core_;
  auto query = core->checker->checkConnectivity();
  LinkKind kind = co_await query;
  co_return isOnlineFor({kind});
}

engine::Task<void> ConnectivityService::initialize() {
  // This copy keeps the core alive if the service is destroyed during the await.
  auto core = core_;
  auto query = core->checker->checkConnectivity();
  LinkKind kind = co_await query;
  if (core->controller) core->controller->add(statusFor({kind}));
  // Weak, because the core holds the subscription: a strong capture could keep the core alive
  // through its own callbacks.
  std::weak_ptr<Core> weak = core;
  core->subscription = core->checker->onConnectivityChanged().listen(
      [weak](const LinkKind& k) {
        if (auto c = weak.lock(); c && c->controller) c->controller->add(statusFor({k}));
      },
      [weak](std::exception_ptr) {
        if (auto c = weak.lock(); c && c->controller) c->controller->add(ConnectivityStatus::unknown);
      });
}

platform::Stream<ConnectivityStatus> ConnectivityService::statusStream() {
  if (!core_->controller) core_->controller = std::make_unique<platform::StreamController<ConnectivityStatus>>();
  return core_->controller->stream();
}

// A second call, as when the destructor follows an explicit one, finds both members empty and does
// nothing.
void ConnectivityService::dispose() {
  core_->subscription.reset();
  if (core_->controller) {
    core_->controller->close();
    core_->controller.reset();
  }
}

}  // namespace hub::offline
