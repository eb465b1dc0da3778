#pragma once
// apiClientProvider: the one ApiClient, rebuilt whenever the server address
// changes. Requests under way finish on the client they started on.

#include <memory>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub {

std::shared_ptr<ApiClient> createApiClient(platform::Ref ref);

inline const auto apiClientProvider =
    platform::Provider<std::shared_ptr<ApiClient>>(createApiClient, "apiClientProvider");

}  // namespace hub
