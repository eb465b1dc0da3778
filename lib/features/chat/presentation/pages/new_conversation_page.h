#pragma once
// NewConversationPage: finds another user by name, e-mail or phone (all
// roles, farmers or customers) and starts the conversation with them, which
// then takes this page's place with the room.

#include "engine/ui/ui.h"

namespace hub::chat {

class NewConversationPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::chat
