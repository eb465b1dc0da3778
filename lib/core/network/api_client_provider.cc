#include "core/network/api_client_provider.h"

#include "core/config/api_base_url_notifier.h"
#include "shared/providers/auth_provider.h"

namespace hub {

std::shared_ptr<ApiClient> createApiClient(platform::Ref ref) {
  auto client = std::make_shared<ApiClient>(ref.watch(apiBaseUrlProvider));
  // When the client drops the stored session the app must sign out too;
  // otherwise it stays "signed in" while every request goes out bare.
  platform::ProviderContainer* container = &ref.container();
  client->setSessionClearedHandler([container] { container->notifier(authProvider).sessionEnded(); });
  return client;
}

}  // namespace hub
