#pragma once
// One client of the list: name, its phone and e-mail, the "Client" badge.

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"

namespace hub::booking {

inline constexpr engine::Color kClientIndigo = 0xFF3F51B5;

// "Unnamed" without a name; the subtitle joins the phone and e-mail there are.
engine::Node ClientTile(const nlohmann::json& client, engine::Callback onTap);

}  // namespace hub::booking
