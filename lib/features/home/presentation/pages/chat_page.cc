/*
 * Fills the Messages tab by making a chat list page with its flag set to true.
 */
#include "features/home/presentation/pages/chat_page.h"

#include "features/chat/presentation/pages/chat_list_page.h"

namespace hub::home {

engine::Node ChatPage::build(engine::BuildContext&) const { return engine::make<chat::ChatListPage>(true); }

}  // namespace hub::home
