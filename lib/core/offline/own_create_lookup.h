#pragma once
// How the sync tells a server record for the own create of a local row whose
// request may have reached the server (offline_entity.h,
// OfflineCreateLookup): the push adopts such a record instead of sending the
// create again, and the pull leaves it to that push instead of copying it
// down as a second local row.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/offline/offline_entity.h"
#include "core/offline/sync_pass.h"
#include "engine/async/task.h"

namespace hub::offline {

// Whether `record` holds what one attempt sent: every identifying key as
// sent, every other key where the record shows it. A value counts as shown
// as a number or its text ("12.50"), a text without the spaces around it, a
// date-time in any zone, nothing as null or empty text.
bool holdsWhatWasSent(const nlohmann::json& record, const nlohmann::json& sent, const OfflineCreateLookup& lookup);
// The record's author is the pass's account (or `owner`), where the lookup names an author key.
bool authoredBySignedInUser(const SyncPass& pass, const nlohmann::json& record, const OfflineCreateLookup& lookup);
bool authoredBy(std::optional<std::int64_t> owner, const nlohmann::json& record, const OfflineCreateLookup& lookup);
// Created at `since` (epoch milliseconds) or later, by its "created_at" where it has a readable one.
bool createdSince(const nlohmann::json& record, std::int64_t since);

// For each of `records`, whether it may be the own create of a row of
// `entity` whose create went out and awaits its lookup (the row has no server
// id and an attempt on record, or is "syncing").
engine::Task<std::vector<bool>> ownCreatesAwaitingLookup(SyncPass& pass, const OfflineEntity& entity,
                                                         const std::vector<nlohmann::json>& records);

// Pages of a list read for one lookup at most.
inline constexpr int kCreateLookupPages = 10;

// How much earlier than the row the server may date its create: the
// device's clock and the server's are not the same clock.
inline constexpr std::int64_t kOwnCreateClockSkewMillis = 15 * 60'000;

// The record a lookup found, and whether it holds what the create holds now.
struct FoundCreate {
  nlohmann::json record;
  bool holdsCurrent = true;
};

// Whether a record is held already by another create (another local row).
using HeldElsewhere = std::function<engine::Task<bool>(const nlohmann::json& record)>;

// Reads the list at `path` (the lookup's query, its since key, pages of
// 100 unless it comes whole) for the first record that holds what one of
// `sent` (the current body last) sent, authored by `owner` where the lookup
// names an author, created at `since` (epoch milliseconds) or later, and
// held by no other create. None once the list was read to its end; a list
// that could not be (the page cap reached, a page without an integer
// "total") throws UnexpectedAnswer: not knowing is no "not found", and the
// create waits rather than goes again. The push and the online creates
// (create_once.h) both find their records here.
engine::Task<std::optional<FoundCreate>> findCreatedRecord(ApiClient& client, std::string path,
                                                           const OfflineCreateLookup& lookup,
                                                           std::optional<std::int64_t> owner,
                                                           std::vector<nlohmann::json> sent, std::int64_t since,
                                                           HeldElsewhere heldElsewhere = {});

}  // namespace hub::offline
