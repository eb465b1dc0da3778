#pragma once
// What the pack screens watch: the manifest (fetched again when the server
// address, and with it the ApiClient, changes) and the stored pack states
// (invalidated by the screens to read the table again).

#include <vector>

#include "core/ai/packs/ai_pack_manager.h"
#include "platform/state/future_provider.h"

namespace hub::ai {

engine::Task<AIPackManifest> fetchAiPackManifest(platform::Ref ref);
engine::Task<std::vector<AIPackState>> fetchAiPackStates(platform::Ref ref);

inline const auto aiPackManifestProvider =
    platform::FutureProvider<AIPackManifest>(fetchAiPackManifest, "aiPackManifestProvider");
inline const auto aiPackStatesProvider =
    platform::FutureProvider<std::vector<AIPackState>>(fetchAiPackStates, "aiPackStatesProvider");

}  // namespace hub::ai
