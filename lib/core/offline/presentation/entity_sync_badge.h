#pragma once
// EntitySyncBadge: a compact label beside a record that has not reached (or
// not settled with) the server; nothing for a synced record.

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::offline {

struct SyncBadgeLook {
  std::string label;
  engine::Color color;
};

// None for no status and for "synced".
std::optional<SyncBadgeLook> syncBadgeLookFor(const std::optional<std::string>& status);

class EntitySyncBadge final : public engine::StatelessComponent {
 public:
  explicit EntitySyncBadge(std::optional<std::string> syncStatus) : syncStatus(std::move(syncStatus)) {}
  std::optional<std::string> syncStatus;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::offline
