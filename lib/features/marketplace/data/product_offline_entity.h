#pragma once
// Marketplace products kept offline: the seller's listings, created, changed
// and deleted without a network.

#include "core/offline/offline_entity.h"

namespace hub::marketplace {

const offline::OfflineEntity& productOfflineEntity();

}  // namespace hub::marketplace
