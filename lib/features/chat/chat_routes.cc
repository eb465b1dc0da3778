/*
 * Builds the table that maps the chat's locations to pages, with the room page taking its id from
 * the path.
 */
#include "features/chat/chat_routes.h"

#include "features/chat/locations/chat_locations.h"
#include "features/chat/presentation/pages/chat_list_page.h"
#include "features/chat/presentation/pages/chat_room_page.h"
#include "features/chat/presentation/pages/new_conversation_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::chat {

routing::RouteRows chatRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route(kChatLocation, [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<ChatListPage>(false);
  }));
  // Stands ahead of the "/chat/:id" row, whose pattern also fits "/chat/new" with "new" as the id;
  // keep that order when adding rows.
  rows.push_back(platform::route(kNewConversationLocation, [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<NewConversationPage>();
  }));
  rows.push_back(platform::route("/chat/:id", [](engine::BuildContext&, const platform::RouteState& s) {
    return engine::make<ChatRoomPage>(platform::requirePathId(s, "id"));
  }));
  return rows;
}

}  // namespace hub::chat
