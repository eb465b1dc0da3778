#pragma once
// Finds the server's daily log of one farm, day and group: how a create whose
// answer was lost (the process stopped, the connection dropped) is recognised
// before it would be sent a second time.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "engine/async/task.h"

namespace hub::offline {

// Pages of a farm's logs read for one lookup at most.
inline constexpr int kDailyLogLookupMaxPages = 100;

// `logDate`: the local midnight in epoch milliseconds, as the outbox keeps it.
// None when no log of that day and group is found; an answer that is no list
// (or a list longer than kDailyLogLookupMaxPages pages) throws UnexpectedAnswer.
engine::Task<std::optional<nlohmann::json>> findDailyLog(ApiClient& client, std::int64_t farmServerId,
                                                         nlohmann::json logDate, nlohmann::json groupId);

// Whether a server record stands for that day and group.
bool sameDailyLog(const nlohmann::json& record, std::int64_t localMidnight, const nlohmann::json& groupId);

}  // namespace hub::offline
