#pragma once
// Developer pages in the root object's screen slot. Until the route table
// exists, a developer build started with a developer page's path as its
// first argument ("quorvel_hub /dev/kit-gallery") shows that page where the
// routed screen goes. When the route table arrives, its developer-only rows
// (compiled in developer builds only) take this over and this file goes.
//
// Compiled into hubapp_dev_pages, which only developer builds put into the
// application library (tests link it too).

#include <string>
#include <vector>

#include "engine/ui/node.h"

namespace hub {

// The developer page the arguments name, or an empty node.
engine::Node developerScreenFor(const std::vector<std::string>& arguments);

}  // namespace hub
