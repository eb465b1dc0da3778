#pragma once
// One client of the list: name, its phone and e-mail, the "Client" badge.

#include "engine/ui/ui.h"
#include "features/booking/data/client_record.h"

namespace hub::booking {

inline constexpr engine::Color kClientIndigo = 0xFF3F51B5;

// "Unnamed" without a name; the subtitle joins the phone and e-mail there are.
engine::Node ClientTile(const ClientRecord& client, engine::Callback onTap);

}  // namespace hub::booking
