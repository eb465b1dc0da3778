#pragma once
// AiToolsHubService: what the tools hub needs before it offers the tools —
// the user's farms in the local store, the chosen farm's logs backfilled, and
// that farm's local data context.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/ai/services/local_data_context_service.h"
#include "engine/async/task.h"
#include "platform/state/provider.h"

namespace hub::offline {
class SyncService;
}

namespace hub::ai {

inline constexpr const char* kAiToolsOfflineText =
    "You are offline. Connect to the internet so your farms can sync for AI Tools.";
inline constexpr const char* kAiToolsNoFarmsText =
    "No farms found for your account. Create a farm from the Farms tab, then open AI Tools again while online.";

// A failure whose message is the hub's own text.
struct AiToolsHubError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct AiToolsHubData {
  std::vector<std::pair<std::int64_t, std::string>> farms;  // server id, name; most recently updated first
  std::int64_t selectedFarmId = 0;
  LocalDataContext context;
  // Offline over a cache: the tools work from the local store; say why nothing new came.
  bool offlineFromCache = false;
};

class AiToolsHubService {
 public:
  AiToolsHubService(std::shared_ptr<offline::SyncService> sync, std::shared_ptr<LocalDataContextService> contexts);
  // Fails with AiToolsHubError (database, offline without a cache, no farms)
  // or with the failure of the sync or the local read.
  engine::Task<AiToolsHubData> prepare(std::optional<std::int64_t> farmId) const;

 private:
  std::shared_ptr<offline::SyncService> sync_;
  std::shared_ptr<LocalDataContextService> contexts_;
};

std::shared_ptr<AiToolsHubService> createAiToolsHubService(platform::Ref ref);
inline const auto aiToolsHubServiceProvider =
    platform::Provider<std::shared_ptr<AiToolsHubService>>(createAiToolsHubService, "aiToolsHubServiceProvider");

}  // namespace hub::ai
