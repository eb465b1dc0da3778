#pragma once
// The rule for links a server sends (a notification's action URL, an opened
// push message, a broadcast's link): such a link becomes an in-app route only
// when it is a path of this app. Anything else (another host, a scheme, a
// path no row of the table shows) is not followed inside the app.

#include <string_view>
#include <vector>

#include "platform/routing/route.h"

namespace hub::routing {

// True when `link` begins with exactly one "/" (so it names no scheme and no
// host), a row of `routes` matches it (platform::matchLocation), and that row
// is not one whose page takes a local file (such as "/ai/vet-contributions"
// with its "imagePath"): a server must never pick a file on this device for
// an upload. Callers pass the text they would navigate to, already trimmed.
bool isInAppLink(const std::vector<platform::RouteNode>& routes, std::string_view link);

}  // namespace hub::routing
