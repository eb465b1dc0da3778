#include "core/network/api_client_provider.h"

#include "core/config/api_base_url_notifier.h"

namespace hub {
namespace {

SessionClearedAction& sessionClearedAction() {
  static SessionClearedAction action;
  return action;
}

}  // namespace

void setSessionClearedAction(SessionClearedAction action) { sessionClearedAction() = std::move(action); }

std::shared_ptr<ApiClient> createApiClient(platform::Ref ref) {
  auto client = std::make_shared<ApiClient>(ref.watch(apiBaseUrlProvider));
  // When the client drops the stored session the app must sign out too;
  // otherwise it stays "signed in" while every request goes out bare. A
  // request still running can outlive the container (the window closed
  // mid-read): then there is no app left to sign out.
  client->setSessionClearedHandler([ref] {
    if (!ref.mounted()) return;
    if (const auto& action = sessionClearedAction()) action(ref.container());
  });
  return client;
}

}  // namespace hub
