#pragma once

#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

// "sent": one tick; "delivered": a double tick; "seen": a double tick in the
// tertiary colour; anything else (matched exactly): nothing.
class MessageStatusIndicator final : public engine::StatelessComponent {
 public:
  explicit MessageStatusIndicator(std::string status) : status(std::move(status)) {}
  std::string status;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
