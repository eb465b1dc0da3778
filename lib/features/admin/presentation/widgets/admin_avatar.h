#pragma once
// The round picture of an account on console pages: its profile image when
// the address resolves, else the first character of its name in upper case
// ("U" for no name or an empty one).

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::admin {

// The first character (not byte) of `name` in upper case; "U" when empty.
std::string avatarInitial(const std::optional<std::string>& name);

engine::Node adminAvatar(engine::BuildContext& context, const std::optional<std::string>& imagePath,
                         const std::optional<std::string>& name, double radius = 20);

}  // namespace hub::admin
