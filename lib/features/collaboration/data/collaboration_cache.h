#pragma once
// CollaborationCache: the device's copy of the collaborations the user
// opened, and the collaborations made on this device, in `collaborations`
// and its child tables. Every read and write takes only the signed-in
// owner's rows (LocalOwner); values are bound, never pasted into SQL.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "features/collaboration/data/collaboration.h"
#include "features/collaboration/data/collaboration_lists.h"

namespace hub::collaboration {

// A cached collaboration as the detail page shows it offline: no owner, no
// members, the six lists the device keeps (newest first) and none of the others.
struct CachedCollaboration {
  Collaboration collaboration;
  CollaborationLists lists;
};

// What became of the server's values when they were kept.
enum class KeptCopy {
  written,      // the copy now holds the server's values
  localChange,  // the device holds a change not yet sent: it stays, the server's values wait
  failed,       // no database, or the write failed
};

class CollaborationCache {
 public:
  // Every collaboration of the device, most recently updated first, with
  // its local id and sync state.
  engine::Task<std::vector<Collaboration>> localCollaborations() const;
  // Those made on this device that the server does not have yet.
  engine::Task<std::vector<Collaboration>> unsentCollaborations() const;

  // Keeps the server's collaboration `id`: a new synced row, or the server's
  // values over a synced one. A row pending, modified, syncing or in error
  // keeps its columns and state. Never throws.
  engine::Task<KeptCopy> keepCopy(std::int64_t id, const Collaboration& fromServer) const;
  // The copy of collaboration `id` with its children; none without one (or
  // without a database). Throws when the rows cannot be read.
  engine::Task<std::optional<CachedCollaboration>> cached(std::int64_t id) const;
  // The settings change on the copy of `id`, marked "modified" for the push.
  // False when there is no copy; throws when the write fails.
  engine::Task<bool> saveSettings(std::int64_t id, std::optional<std::string> status,
                                  std::optional<std::string> distributionMode) const;

  // A new pending collaboration (active, proportional) for the push.
  engine::Task<void> createCollaboration(std::string name, std::string purpose, std::string currency) const;
};

}  // namespace hub::collaboration
