#pragma once
// SyncLogsPage ("/settings/sync-logs"): the 200 newest recorded sync
// failures, with "Sync now".

#include "engine/ui/ui.h"

namespace hub::sync {

class SyncLogsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::sync
