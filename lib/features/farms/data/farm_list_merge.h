#pragma once
// How the farm list combines the device's farms with the server's answer:
// farms known only locally (created offline, or not in the answer) first, in
// the local order, then the server's farms in the server's order.

#include <vector>

#include <nlohmann/json.hpp>

namespace hub::farms {

// The farms of a GET "/farmers/farms" answer keyed by id, in the order of
// first appearance; a later item with the same id replaces the content at
// the first one's place, and an item without an id is left out. An answer
// without a body or without "items" has none. Throws std::runtime_error for
// an item that is not an object or whose id is not an integer.
std::vector<nlohmann::json> serverFarmsInOrder(const nlohmann::json& body);

// `localFarms` are toApiMap forms ("id" only once uploaded).
std::vector<nlohmann::json> mergeFarmLists(const std::vector<nlohmann::json>& localFarms,
                                           const std::vector<nlohmann::json>& serverFarms);

}  // namespace hub::farms
