#pragma once
// What the device forgets when the back end has dropped a farm or its
// records, so that nothing of it comes back from the local store: not the
// farm in the farm list, not a cached daily log, not an outbox row that would
// be pushed to a farm that no longer has it. The current owner's rows only;
// nothing without a database.

#include <cstdint>

#include "engine/async/task.h"

namespace hub::offline {

// The farm was deleted (or the server no longer knows it): its row stays as a
// tombstone (deleted, so neither the list nor a pull brings it back), and its
// cached daily logs, daily-log outbox rows and general farm logs go, all in
// one transaction.
engine::Task<void> forgetDeletedFarm(std::int64_t farmServerId);

// Every record of the farm was deleted: its cached daily logs and its
// daily-log outbox rows go, in one transaction; the farm stays.
engine::Task<void> forgetFarmRecords(std::int64_t farmServerId);

}  // namespace hub::offline
