#pragma once
// Collaborations and their child records (contributions, sales, expenses,
// hatch and loss records, payouts, the manual distribution). A child names
// its collaboration by both keys and goes up once the collaboration has its
// server id.

#include <vector>

#include "core/offline/offline_entity.h"

namespace hub::collaboration {

const offline::OfflineEntity& collaborationOfflineEntity();
// In push order.
const std::vector<const offline::OfflineEntity*>& collaborationChildOfflineEntities();

}  // namespace hub::collaboration
