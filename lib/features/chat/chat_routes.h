#pragma once
// Rows of the chat's screens: the conversation list, a new conversation and
// one room ("/chat/new" is no room id).

#include "core/routing/route_rows.h"

namespace hub::chat {

routing::RouteRows chatRoutes();

}  // namespace hub::chat
