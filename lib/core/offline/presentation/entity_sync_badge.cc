/*
 * Maps a row's stored sync status to a short label and colour and draws it as a small tinted pill.
 * Which statuses are visible is decided in the mapping alone: when it returns nothing, the build
 * step yields an empty box of zero size, so the badge takes no room.
 */
#include "core/offline/presentation/entity_sync_badge.h"

namespace hub::offline {

using namespace engine;

std::optional<SyncBadgeLook> syncBadgeLookFor(const std::optional<std::string>& status) {
  if (!status || *status == "synced") return std::nullopt;
  if (*status == "pending") return SyncBadgeLook{"Pending sync", Color(0xFFFF9800)};
  if (*status == "modified") return SyncBadgeLook{"Edited offline", Color(0xFF2196F3)};
  if (*status == "error") return SyncBadgeLook{"Sync error", Color(0xFFF44336)};
  if (*status == "conflict") return SyncBadgeLook{"Conflict", Color(0xFF673AB7)};
  // Catches "syncing" and also text that no case above matched, so an unknown status shows as in
  // progress and is not hidden.
  return SyncBadgeLook{"Syncing", Color(0xFF9E9E9E)};
}

Node EntitySyncBadge::build(BuildContext&) const {
  auto look = syncBadgeLookFor(syncStatus);
  if (!look) return SizedBox(0, 0);
  TextStyle style;
  style.fontSize = 10;
  style.color = look->color;
  return Padding(EdgeInsets::ltrb(6, 0, 0, 0), Box({.padding = EdgeInsets::symmetric(6, 2),
                                                    .color = look->color.withOpacity(0.15),
                                                    .radius = BorderRadius::all(8)},
                                                   Text(look->label, {.style = style})));
}

}  // namespace hub::offline
