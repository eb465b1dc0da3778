#pragma once
// crmOfflineAvailable: whether the CRM service should use the local tables
// now — true when the device is offline. Asks a new ConnectivityService once.

#include "engine/async/task.h"

namespace hub::offline {

engine::Task<bool> crmOfflineAvailable();

}  // namespace hub::offline
