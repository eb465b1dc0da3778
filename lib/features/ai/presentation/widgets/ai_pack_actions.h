#pragma once
// The pack actions of a screen's state (hub and pack settings): the manager
// runs an install, the stored states are read again however it ends, and the
// screen says how it ended. Both are the tile's actions: the tile's button
// stays busy, under the pack's key, until they end.

#include <string>

#include "core/ai/packs/ai_pack_manager.h"
#include "core/ai/packs/ai_pack_providers.h"
#include "core/theme/app_theme.h"
#include "platform/state/ui/consumer.h"

namespace hub::ai {

template <typename Page>
class AiPackActionsState : public platform::ConsumerState<Page> {
 protected:
  engine::Task<void> install(AIPackManifestEntry entry, bool refreshOnProgress) {
    auto manager = this->ref().read(aiPackManagerProvider);
    std::exception_ptr failure;
    try {
      if (entry.packId == AIPackDefinitions::kReceiptOcr) {
        co_await manager->activateReceiptOcr();
      } else if (entry.packId == AIPackDefinitions::kHealthVisionBasic) {
        co_await manager->activatePoultryHealthVision();
      } else {
        AIPackManager::ProgressCallback onProgress;
        if (refreshOnProgress)
          onProgress = [this](std::int64_t, std::int64_t) { this->ref().invalidate(aiPackStatesProvider); };
        co_await manager->downloadPack(entry, onProgress);
      }
    } catch (...) {
      failure = std::current_exception();
    }
    // Also after a failure: the stored "error" state offers the download again.
    this->ref().invalidate(aiPackStatesProvider);
    if (failure)
      theme::AppTheme::showErrorSnackBar(this->context(), formatPackDownloadError(failure, entry.displayName));
    else
      theme::AppTheme::showSuccessSnackBar(this->context(), entry.displayName + " ready for offline use");
  }

  engine::Task<void> remove(std::string packId) {
    auto manager = this->ref().read(aiPackManagerProvider);
    co_await manager->deletePack(packId);
    this->ref().invalidate(aiPackStatesProvider);
  }

  // The first stored state of the pack; none while the states load or failed.
  static std::optional<AIPackState> stateOf(const platform::AsyncValue<std::vector<AIPackState>>& states,
                                            const std::string& packId) {
    if (!states.hasValue()) return std::nullopt;
    for (const auto& s : *states.value())
      if (s.packId == packId) return s;
    return std::nullopt;
  }
};

}  // namespace hub::ai
