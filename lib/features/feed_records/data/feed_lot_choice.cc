#include "features/feed_records/data/feed_lot_choice.h"

#include <algorithm>

#include "features/feed_records/data/feed_lot_fields.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"

namespace hub::feed_records {

using nlohmann::json;

const json* findFeedLot(const std::vector<json>& lots, std::optional<std::int64_t> lotId) {
  if (!lotId) return nullptr;
  for (const json& lot : lots)
    if (platform::intAt(lot, "id") == lotId) return &lot;
  return nullptr;
}

bool isWholeFarmLot(const json* lot) {
  const json* scope = lot ? platform::member(*lot, "scope") : nullptr;
  return scope && *scope == "whole_farm";
}

bool isGroupLot(const json* lot) {
  const json* scope = lot ? platform::member(*lot, "scope") : nullptr;
  return scope && *scope == "groups";
}

bool applyFeedLot(const std::vector<json>& lots, std::int64_t lotId, FeedLotChoice& choice) {
  const json* lot = findFeedLot(lots, lotId);
  if (!lot) return false;
  choice.lotId = lotId;
  if (const json* type = platform::member(*lot, "feed_type"); type && !type->is_null()) {
    if (std::string text = platform::textAsReceived(*type); !text.empty()) choice.feedType = text;
  }
  if (isWholeFarmLot(lot)) {
    choice.byGroup = false;
    choice.groupId.reset();
    return true;
  }
  choice.byGroup = true;
  const auto ids = feedLotGroupIds(*lot);
  const bool keep = choice.groupId && std::find(ids.begin(), ids.end(), *choice.groupId) != ids.end();
  if (!keep) choice.groupId = ids.empty() ? std::nullopt : std::optional<std::int64_t>(ids.front());
  return true;
}

std::vector<std::int64_t> offeredGroupIds(const std::vector<std::int64_t>& groupIds, const json* lot) {
  if (!isGroupLot(lot)) return groupIds;
  const auto own = feedLotGroupIds(*lot);
  std::vector<std::int64_t> offered;
  for (auto id : groupIds)
    if (std::find(own.begin(), own.end(), id) != own.end()) offered.push_back(id);
  return offered;
}

std::optional<double> remainingKgOf(const json& analytics) { return platform::doubleAt(analytics, "remaining_kg"); }

std::string remainingKgText(double kg) { return platform::formatFixed(kg, 2) + " kg"; }

}  // namespace hub::feed_records
