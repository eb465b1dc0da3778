#pragma once
// connectivityServiceProvider: one ConnectivityService on the shared checker,
// disposed with the provider (it does not call initialize).
// connectivityStatusProvider: the service's status stream, initialised when
// first watched; it has no value until the first report after it subscribed.

#include <memory>

#include "core/offline/connectivity_service.h"
#include "platform/state/provider.h"
#include "platform/state/stream_provider.h"

namespace hub::offline {

std::shared_ptr<ConnectivityService> createConnectivityService(platform::Ref ref);
platform::Stream<ConnectivityStatus> watchConnectivityStatus(platform::Ref ref);

inline const auto connectivityServiceProvider =
    platform::Provider<std::shared_ptr<ConnectivityService>>(createConnectivityService, "connectivityServiceProvider")
        .appWide();
inline const auto connectivityStatusProvider =
    platform::StreamProvider<ConnectivityStatus>(watchConnectivityStatus, "connectivityStatusProvider").appWide();

}  // namespace hub::offline
