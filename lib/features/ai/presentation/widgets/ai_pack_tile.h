#pragma once
// The card of one model pack, on the tools hub and the pack settings page.

#include <cstdint>
#include <optional>
#include <string>

#include "core/ai/packs/ai_pack_manifest.h"
#include "core/ai/packs/ai_pack_state.h"
#include "engine/ui/ui.h"

namespace hub::ai {

// Decimal units: "114 KB", "1000 MB", "1.0 GB".
std::string formatPackBytes(std::int64_t bytes);

struct AiPackTileProps {
  AIPackManifestEntry entry;
  std::optional<AIPackState> state;
  // Busy from the press until they end, under the pack's key: the download
  // and the remove of one pack wait for each other, on any screen.
  engine::Action onInstall;
  engine::Action onDelete;
  engine::Callback onOpen;
};

// The key under which a pack's download and remove run.
std::string aiPackActionKey(const std::string& packId);

class AiPackTile final : public engine::StatelessComponent {
 public:
  explicit AiPackTile(AiPackTileProps props) : props(std::move(props)) {}
  AiPackTileProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::ai
