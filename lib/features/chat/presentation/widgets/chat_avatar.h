#pragma once
// The round picture of a chat party: the picture (a stored address, put
// under the server address when relative) or, without one or while it
// loads, the initials of the name on a tint.

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::chat {

struct ChatAvatarProps {
  std::optional<std::string> picture;
  std::string name;
  double radius = 24;
  engine::Color tint;
  engine::Color letters;
};

engine::Node chatAvatar(engine::BuildContext& context, const ChatAvatarProps& props);

}  // namespace hub::chat
