#pragma once
// SyncIndicator: one app-bar symbol for the connectivity status and the sync
// state. The green "done" cloud means online and idle: a failed pass (state
// error) never shows it.

#include "platform/state/ui/consumer.h"

namespace hub::offline {

class SyncIndicator final : public platform::ConsumerComponent {
 public:
  engine::Node build(engine::BuildContext& context, platform::WidgetRef& ref) const override;
};

}  // namespace hub::offline
