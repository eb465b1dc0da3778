#pragma once
// Developer pages in the root object's screen slot. Until the route table
// exists, a developer build started with a developer page's path as its
// first argument ("quorvel_hub /dev/kit-gallery") shows that page where the
// routed screen goes. When the route table arrives, its developer-only rows
// (compiled in developer builds only) take this over and this file goes.
//
// Part of the core library only in developer builds; a normal build keeps it
// (with the kit gallery) in hubapp_dev_pages, which only tests link.

#include <string>
#include <vector>

#include "engine/ui/node.h"

namespace hub {

// The developer page the arguments name, or an empty node.
engine::Node developerScreenFor(const std::vector<std::string>& arguments);

}  // namespace hub
