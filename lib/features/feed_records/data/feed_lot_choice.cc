/*
 * Finds lots and applies a chosen one to a feed usage entry. The rules live in the overloads for
 * FeedLot records; the JSON overloads for scope, choice and groups convert their lots and pass on
 * to the same rules. The JSON search reads just the ids and returns a pointer into the caller's
 * vector, which must outlive it.
 */
#include "features/feed_records/data/feed_lot_choice.h"

#include <algorithm>

#include "features/feed_records/data/feed_lot.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"

namespace hub::feed_records {

using nlohmann::json;

const json* findFeedLot(const std::vector<json>& lots, std::optional<std::int64_t> lotId) {
  // Without this check, an empty lotId would equal the empty id of a lot whose id is unreadable
  // and return that lot.
  if (!lotId) return nullptr;
  for (const json& lot : lots)
    if (platform::intAt(lot, "id") == lotId) return &lot;
  return nullptr;
}

namespace {

std::vector<FeedLot> lotsOf(const std::vector<json>& lots) {
  std::vector<FeedLot> read;
  read.reserve(lots.size());
  for (const json& lot : lots) read.push_back(FeedLot::fromJson(lot));
  return read;
}

}  // namespace

bool isWholeFarmLot(const json* lot) { return lot && FeedLot::fromJson(*lot).wholeFarm; }

bool isGroupLot(const json* lot) { return lot && FeedLot::fromJson(*lot).groupScope; }

bool applyFeedLot(const std::vector<json>& lots, std::int64_t lotId, FeedLotChoice& choice) {
  return applyFeedLot(lotsOf(lots), lotId, choice);
}

std::vector<std::int64_t> offeredGroupIds(const std::vector<std::int64_t>& groupIds, const json* lot) {
  if (!lot) return groupIds;
  // The record lives only for this call, which is enough since the ids come back by value.
  const FeedLot read = FeedLot::fromJson(*lot);
  return offeredGroupIds(groupIds, &read);
}

const FeedLot* findFeedLot(const std::vector<FeedLot>& lots, std::optional<std::int64_t> lotId) {
  if (!lotId) return nullptr;
  for (const FeedLot& lot : lots)
    if (lot.id == lotId) return &lot;
  return nullptr;
}

bool isWholeFarmLot(const FeedLot* lot) { return lot && lot->wholeFarm; }

bool isGroupLot(const FeedLot* lot) { return lot && lot->groupScope; }

bool applyFeedLot(const std::vector<FeedLot>& lots, std::int64_t lotId, FeedLotChoice& choice) {
  const FeedLot* lot = findFeedLot(lots, lotId);
  // Tested before the first write, so an unknown lot leaves the entry as it was.
  if (!lot) return false;
  choice.lotId = lotId;
  // A lot without a type keeps the type already entered.
  if (lot->feedType) choice.feedType = lot->feedType;
  if (lot->wholeFarm) {
    choice.byGroup = false;
    choice.groupId.reset();
    return true;
  }
  // A missing or unknown scope lands here too, not just "groups".
  choice.byGroup = true;
  const auto& ids = lot->groupIds;
  const bool keep = choice.groupId && std::find(ids.begin(), ids.end(), *choice.groupId) != ids.end();
  // With lot groups 4 and 7, a chosen 7 stays and a chosen 9 becomes 4; an empty list clears the
  // group.
  if (!keep) choice.groupId = ids.empty() ? std::nullopt : std::optional<std::int64_t>(ids.front());
  return true;
}

std::vector<std::int64_t> offeredGroupIds(const std::vector<std::int64_t>& groupIds, const FeedLot* lot) {
  // Covers a null lot as well. For offered groups 1, 2, 3 and a lot listing 3, 1, the result is 1,
  // 3.
  if (!isGroupLot(lot)) return groupIds;
  std::vector<std::int64_t> offered;
  for (auto id : groupIds)
    if (std::find(lot->groupIds.begin(), lot->groupIds.end(), id) != lot->groupIds.end()) offered.push_back(id);
  return offered;
}

std::optional<double> remainingKgOf(const json& analytics) { return platform::doubleAt(analytics, "remaining_kg"); }

std::string remainingKgText(double kg) { return platform::formatFixed(kg, 2) + " kg"; }

}  // namespace hub::feed_records
