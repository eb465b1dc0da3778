#pragma once
// How the sync tells a server record for the own create of a local row whose
// request may have reached the server (offline_entity.h,
// OfflineCreateLookup): the push adopts such a record instead of sending the
// create again, and the pull leaves it to that push instead of copying it
// down as a second local row.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/offline/offline_entity.h"
#include "core/offline/sync_pass.h"
#include "engine/async/task.h"

namespace hub::offline {

// Whether `record` holds what one attempt sent: every identifying key as
// sent, every other key where the record shows it. A value counts as shown
// as a number or its text ("12.50"), a text without the spaces around it, a
// date-time in any zone, nothing as null or empty text.
bool holdsWhatWasSent(const nlohmann::json& record, const nlohmann::json& sent, const OfflineCreateLookup& lookup);
// The record's author is the pass's account, where the lookup names an author key.
bool authoredBySignedInUser(const SyncPass& pass, const nlohmann::json& record, const OfflineCreateLookup& lookup);
// Created at `since` (epoch milliseconds) or later, by its "created_at" where it has a readable one.
bool createdSince(const nlohmann::json& record, std::int64_t since);

// For each of `records`, whether it may be the own create of a row of
// `entity` whose create went out and awaits its lookup (the row has no server
// id and an attempt on record, or is "syncing").
engine::Task<std::vector<bool>> ownCreatesAwaitingLookup(SyncPass& pass, const OfflineEntity& entity,
                                                         const std::vector<nlohmann::json>& records);

}  // namespace hub::offline
