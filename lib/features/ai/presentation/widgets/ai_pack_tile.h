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
  engine::Callback onInstall;
  engine::Callback onDelete;
  engine::Callback onOpen;
  // The screen is running this pack's install: its button stays disabled.
  bool installing = false;
};

class AiPackTile final : public engine::StatelessComponent {
 public:
  explicit AiPackTile(AiPackTileProps props) : props(std::move(props)) {}
  AiPackTileProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::ai
