#pragma once
// SyncIndicator: one app-bar symbol for the connectivity status and the sync
// state. The green "done" cloud means online and idle: a failed pass (state
// error) never shows it. While a pass works through its rows, the ring fills
// and its tooltip says how many of the current step are done.

#include <string>

#include "platform/state/ui/consumer.h"

namespace hub::offline {

struct SyncProgress;

// "Syncing, 3 of 10 done".
std::string syncProgressLabel(const SyncProgress& progress);

class SyncIndicator final : public platform::ConsumerComponent {
 public:
  engine::Node build(engine::BuildContext& context, platform::WidgetRef& ref) const override;
};

}  // namespace hub::offline
