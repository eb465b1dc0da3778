#pragma once
// ManualSyncButton: runs a full pass on demand and says what came of it; a
// press while offline or while a pass runs says so instead of claiming a
// completed sync.

#include <string>

#include "core/offline/sync_state.h"
#include "engine/ui/ui.h"

namespace hub::offline {

// The message for a manual sync that ended without failing.
std::string manualSyncMessage(SyncOutcome outcome);

class ManualSyncButton final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::offline
