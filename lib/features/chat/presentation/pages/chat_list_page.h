#pragma once
// ChatListPage: the signed-in user's conversations in the back end's order,
// leading to a conversation, to a new one and to a search over those
// loaded; a conversation can be deleted from its row. As the home screen's
// Messages tab (`homeTab`) it has the tab's header and a floating button;
// on the route "/chat" a title bar of its own.

#include "engine/ui/ui.h"

namespace hub::chat {

class ChatListPage final : public engine::StatefulComponent {
 public:
  explicit ChatListPage(bool homeTab) : homeTab(homeTab) {}
  bool homeTab;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::chat
