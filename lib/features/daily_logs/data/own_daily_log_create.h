#pragma once
// Whether the server's daily log that the lookup found for an outbox row's
// farm, day and group is that row's own create, sent by an attempt whose
// answer never came back. What identifies the log decides, never its
// figures: the server may trim a note or round a number, and the record it
// stored is then simply the row's data.

#include <nlohmann/json.hpp>

#include "core/offline/own_create_lookup.h"
#include "core/offline/sync_pass.h"
#include "engine/async/task.h"
#include "platform/sqlite/sql_statement.h"

namespace hub::offline {

// The record names the row's farm (when it names one) and was not created
// before the row was (by the record's "created_at", when it has one), and no
// other outbox row of the account holds it already.
bool identifiesOwnCreate(const nlohmann::json& record, const platform::sqlite::Row& row, bool heldByAnotherRow);

engine::Task<bool> isOwnDailyLogCreate(SyncPass& pass, const nlohmann::json& record, const platform::sqlite::Row& row);

}  // namespace hub::offline
