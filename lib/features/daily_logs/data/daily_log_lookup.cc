#include "features/daily_logs/data/daily_log_lookup.h"

#include "core/network/farm_paths.h"
#include "core/offline/sync_failure.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

using platform::DateTime;

namespace {

std::optional<std::int64_t> localMidnightOf(const nlohmann::json& v) {
  if (v.is_number_integer())
    return DateTime::fromMillisecondsSinceEpoch(v.get<std::int64_t>()).startOfDay().millisecondsSinceEpoch();
  if (!v.is_string()) return std::nullopt;
  std::string text = v.get<std::string>();
  // A plain day ("2026-12-14") is that local day; a date-time is its own local day.
  auto parsed = DateTime::parseIso(text);
  if (!parsed) return std::nullopt;
  if (text.size() == 10) return parsed->startOfDay().millisecondsSinceEpoch();
  return DateTime::fromMillisecondsSinceEpoch(parsed->millisecondsSinceEpoch()).startOfDay().millisecondsSinceEpoch();
}

bool sameGroup(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  return a == b;
}

}  // namespace

bool sameDailyLog(const nlohmann::json& record, std::int64_t localMidnight, const nlohmann::json& groupId) {
  if (!record.is_object()) return false;
  auto day = localMidnightOf(record.value("log_date", nlohmann::json()));
  return day && *day == localMidnight && sameGroup(record.value("group_id", nlohmann::json()), groupId);
}

engine::Task<std::optional<nlohmann::json>> findDailyLog(ApiClient& client, std::int64_t farmServerId,
                                                         nlohmann::json logDate, nlohmann::json groupId) {
  auto midnight = localMidnightOf(logDate);
  if (!midnight) co_return std::nullopt;
  const std::string start = DateTime::fromMillisecondsSinceEpoch(*midnight).toUtc().toIso8601();
  for (int page = 1;; ++page) {
    // A list that never ends (a "total" that never comes true) cannot hold
    // the pass; the lookup fails, so the create waits rather than goes again.
    if (page > kDailyLogLookupMaxPages)
      throw UnexpectedAnswer("daily logs of farm " + std::to_string(farmServerId) + ": still not complete after " +
                             std::to_string(kDailyLogLookupMaxPages) + " pages");
    auto get = client.get(farm_paths::child(farmServerId, "daily-logs"),
                          {{"page", std::to_string(page)}, {"page_size", "100"}, {"start_date", start}});
    ApiResponse answer = co_await get;
    const auto& body = answer.data;
    // A page that is no list (a portal's HTML page, a cut document) says
    // nothing about the log: taking it for "none" would send the create again.
    if (!body.is_object()) throw UnexpectedAnswer("Unexpected response from server");
    const auto items = body.value("items", nlohmann::json::array());
    if (!items.is_array()) throw UnexpectedAnswer("Unexpected response from server");
    if (items.empty()) co_return std::nullopt;
    for (const auto& item : items)
      if (sameDailyLog(item, *midnight, groupId) && item.value("id", nlohmann::json()).is_number_integer())
        co_return item;
    const auto total = body.value("total", nlohmann::json());
    const std::int64_t count =
        total.is_number_integer() ? total.get<std::int64_t>() : static_cast<std::int64_t>(items.size());
    if (page * 100 >= count) co_return std::nullopt;
  }
}

}  // namespace hub::offline
