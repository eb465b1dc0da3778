#pragma once
// The tables whose rows the push uploads one by one, parents before their
// children (a child created in the same pass finds its parent's server id).

#include <string>
#include <vector>

namespace hub::offline {

// Farms and their logs, products, messages, knowledge requests, then
// collaborations and their children.
const std::vector<std::string>& syncedEntityTables();
// The children of a collaboration, which name it by its local and server id.
const std::vector<std::string>& collaborationChildTables();

}  // namespace hub::offline
