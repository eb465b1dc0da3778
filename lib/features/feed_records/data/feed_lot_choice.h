#pragma once
// How a feed usage entry is tied to a feed lot: what choosing a lot copies
// into the entry (its feed type and its scope) and which groups it leaves
// to choose from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::feed_records {

struct FeedLot;

struct FeedLotChoice {
  std::optional<std::int64_t> lotId;
  std::optional<std::string> feedType;
  bool byGroup = false;
  std::optional<std::int64_t> groupId;
};

// The first lot whose "id" is `lotId`; null when none is.
const nlohmann::json* findFeedLot(const std::vector<nlohmann::json>& lots, std::optional<std::int64_t> lotId);
bool isWholeFarmLot(const nlohmann::json* lot);
bool isGroupLot(const nlohmann::json* lot);

// Links `choice` to the lot `lotId` of `lots`: its non-empty feed type; a
// whole-farm lot clears the group; any other lot keeps the chosen group when
// it is one of the lot's, else takes the lot's first group (none without
// groups). False, and `choice` unchanged, when the lot is not among `lots`.
bool applyFeedLot(const std::vector<nlohmann::json>& lots, std::int64_t lotId, FeedLotChoice& choice);

// The ids of the groups offered: with a group lot only the lot's own, in the
// order of `groupIds`; otherwise all of them.
std::vector<std::int64_t> offeredGroupIds(const std::vector<std::int64_t>& groupIds, const nlohmann::json* lot);

// The same for the lots read as records.
const FeedLot* findFeedLot(const std::vector<FeedLot>& lots, std::optional<std::int64_t> lotId);
bool isWholeFarmLot(const FeedLot* lot);
bool isGroupLot(const FeedLot* lot);
bool applyFeedLot(const std::vector<FeedLot>& lots, std::int64_t lotId, FeedLotChoice& choice);
std::vector<std::int64_t> offeredGroupIds(const std::vector<std::int64_t>& groupIds, const FeedLot* lot);

// "remaining_kg" of a lot's analytics: a number, or numeric text; none otherwise.
std::optional<double> remainingKgOf(const nlohmann::json& analytics);
// "12.50 kg".
std::string remainingKgText(double kg);

}  // namespace hub::feed_records
