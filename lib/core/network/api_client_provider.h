#pragma once
// apiClientProvider: the one ApiClient, rebuilt whenever the server address
// changes. Requests under way finish on the client they started on.

#include <functional>
#include <memory>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub {

std::shared_ptr<ApiClient> createApiClient(platform::Ref ref);

inline const auto apiClientProvider =
    platform::Provider<std::shared_ptr<ApiClient>>(createApiClient, "apiClientProvider").appWide();

// What the app does when a client of `container` drops the stored session
// (expired, refresh refused): the session module signs the app out there
// (core/session/auth_provider.cc registers it), so that the network layer
// needs to know nothing of the signed-in state.
using SessionClearedAction = std::function<void(platform::ProviderContainer&)>;
void setSessionClearedAction(SessionClearedAction action);

}  // namespace hub
