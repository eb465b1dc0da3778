/*
 * Reads the checkout pickup answer leniently, so that a missing or malformed list leaves no
 * locations rather than an error, and finds a point by its id.
 */
#include "features/marketplace/data/pickup_options.h"

#include "platform/json/json_fields.h"

namespace hub::marketplace {

PickupOptions PickupOptions::fromJson(const nlohmann::json& answer) {
  PickupOptions o;
  if (const auto* locations = platform::member(answer, "locations"); locations && locations->is_array())
    for (const auto& l : *locations)
      if (l.is_object())
        o.locations.push_back({.id = platform::intAt(l, "id"),
                               .label = platform::optionalAsReceived(l, "label"),
                               .address = platform::optionalAsReceived(l, "address")});
  o.message = platform::optionalAsReceived(answer, "message");
  return o;
}

// The pointer leads into `locations`, so it lasts only while that vector is neither changed nor
// destroyed. A point without an id never matches, because an empty optional differs from every
// number.
const PickupLocation* PickupOptions::location(std::int64_t id) const {
  for (const auto& l : locations)
    if (l.id == id) return &l;
  return nullptr;
}

}  // namespace hub::marketplace
