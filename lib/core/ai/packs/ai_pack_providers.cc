/*
 * Both coroutines take the manager with read, so a change of it does not rerun them; only the
 * manifest fetch watches something, the API client it passes on.
 */
#include "core/ai/packs/ai_pack_providers.h"

#include "core/network/api_client_provider.h"

namespace hub::ai {

engine::Task<AIPackManifest> fetchAiPackManifest(platform::Ref ref) {
  auto api = ref.watch(apiClientProvider);
  auto manager = ref.read(aiPackManagerProvider);
  auto fetching = manager->fetchManifest(api);
  co_return co_await fetching;
}

engine::Task<std::vector<AIPackState>> fetchAiPackStates(platform::Ref ref) {
  auto manager = ref.read(aiPackManagerProvider);
  auto reading = manager->getAllPackStates();
  co_return co_await reading;
}

}  // namespace hub::ai
