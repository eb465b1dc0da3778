#pragma once
// The pack actions of a screen's state (hub and pack settings): the manager
// runs an install, the stored states are read again however it ends, and the
// screen says how it ended. While the screen runs a pack's install, that
// pack's button stays disabled.

#include <set>
#include <string>

#include "core/ai/packs/ai_pack_manager.h"
#include "core/ai/packs/ai_pack_providers.h"
#include "core/theme/app_theme.h"
#include "platform/state/ui/consumer.h"

namespace hub::ai {

template <typename Page>
class AiPackActionsState : public platform::ConsumerState<Page> {
 protected:
  bool installing(const std::string& packId) const { return installing_.contains(packId); }

  engine::Task<void> install(AIPackManifestEntry entry, bool refreshOnProgress) {
    if (!installing_.insert(entry.packId).second) co_return;
    this->setState([] {});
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
    installing_.erase(entry.packId);
    // Also after a failure: the stored "error" state offers the download again.
    this->ref().invalidate(aiPackStatesProvider);
    this->setState([] {});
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

 private:
  std::set<std::string> installing_;
};

}  // namespace hub::ai
