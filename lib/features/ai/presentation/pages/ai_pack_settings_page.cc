/*
 * Shows the manifest's packs as a list of tiles, each joined with its current state, and lets the
 * user install or remove them. Build watches two providers, one for the pack states and one for
 * the manifest, so a change in either redraws the page. The memory hint comes separately, from a
 * task started once at init, and appears above the tiles when it is there.
 */
#include "features/ai/presentation/pages/ai_pack_settings_page.h"

#include "core/ai/services/device_memory.h"
#include "features/ai/presentation/widgets/ai_pack_actions.h"
#include "features/ai/presentation/widgets/ai_pack_tile.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::ai {
namespace {

using namespace engine;

class AiPackSettingsPageState final : public AiPackActionsState<AiPackSettingsPage> {
 public:
  // Detached because initState can't wait; the page draws without the hint until the task sets it.
  void initState() override { detach(readMemoryHint()); }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto states = ref.watch(aiPackStatesProvider);
    Node body = widgets::asyncValueView(
        ref.watch(aiPackManifestProvider),
        {.loadingMessage = "Loading packs…",
         .onRetry = [this] { this->ref().invalidate(aiPackManifestProvider); },
         .errorIcon = "error"},
        [&](const AIPackManifest& manifest) {
          std::vector<Node> children;
          if (memoryHint_)
            children.push_back(make<widgets::QuorvelCard>(
                widgets::QuorvelCardProps{.child = Row({.spacing = 12}, {Icon("memory"), Expanded(Text(*memoryHint_))}),
                                          .padding = EdgeInsets::all(12),
                                          .margin = EdgeInsets{0, 0, 0, 12}}));
          for (const auto& entry : manifest.packs) {
            // The manifest gives the entry and the watched states give its progress; the two are
            // matched by pack id.
            auto state = stateOf(states, entry.packId);
            // The callbacks copy the entry or its id, since they run on a later tap, when the
            // loop's reference into the manifest may be gone.
            children.push_back(
                make<AiPackTile>(AiPackTileProps{.entry = entry,
                                                 .state = state,
                                                 .onInstall = [this, entry] { return install(entry, false); },
                                                 .onDelete = [this, id = entry.packId] { return remove(id); }}));
          }
          return ListView(std::move(children), EdgeInsets::all(16));
        });
    return Scaffold(
        {.appBar = AppBar({.titleText = "AI packs", .leading = widgets::appBarBackButton(context, "/ai-tools")}),
         .body = std::move(body)});
  }

 private:
  Task<void> readMemoryHint() {
    // On a device with enough memory the task ends here and memoryHint_ stays empty, so no card is
    // built.
    if (!co_await DeviceMemory::isLowRamDevice()) co_return;
    auto hint = co_await DeviceMemory::copilotUiWarning(false);
    setState([&] { memoryHint_ = std::move(hint); });
  }

  std::optional<std::string> memoryHint_;
};

}  // namespace

std::unique_ptr<StateBase> AiPackSettingsPage::createState() const {
  return std::make_unique<AiPackSettingsPageState>();
}

}  // namespace hub::ai
