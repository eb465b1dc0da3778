#pragma once
// ChatPage: the home shell's Messages tab, the conversation list in its
// home-tab form.

#include "engine/ui/ui.h"

namespace hub::home {

class ChatPage final : public engine::StatelessComponent {
 public:
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::home
