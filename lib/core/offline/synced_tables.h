#pragma once
// Table lists the sync reads off the declared entities (offline_entities.h).

#include <string>
#include <vector>

namespace hub::offline {

// The tables whose rows the generic push marks "syncing" and uploads one by
// one, parents before their children; a pass starts by recovering what an
// interrupted one left "syncing" in them.
std::vector<std::string> syncedEntityTables();

}  // namespace hub::offline
