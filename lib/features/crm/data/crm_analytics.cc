/*
 * Turns the analytics answer into texts and chart points ready to show. Single figures and the
 * keyed maps become text, while chart counts become doubles. Missing or unusable parts fall back
 * to "0", 0 or an empty text, so a partial answer still gives a usable result.
 */
#include "features/crm/data/crm_analytics.h"

#include <cstdio>

#include "platform/json/json_fields.h"

namespace hub::crm {

using nlohmann::json;

namespace {

std::string shown(const json& answer, const char* key) {
  return platform::optionalAsReceived(answer, key).value_or("0");
}

// Only JSON integers count: 3 gives 3.0, while 3.5 and the string "3" both give 0.
double chartCount(const json& entry, const char* key) {
  const json* value = platform::member(entry, key);
  return value && value->is_number_integer() ? double(value->get<std::int64_t>()) : 0;
}

// Numbers are rounded to one decimal, so 12 shows as "12.0 h" and 12.46 as "12.5 h".
std::string hoursText(const json& value) {
  if (!value.is_number()) return platform::textAsReceived(value);
  char text[48];
  std::snprintf(text, sizeof text, "%.1f h", value.get<double>());
  return text;
}

// The default json type keeps object keys sorted, so the entries come out by key and not in the
// order they were sent.
template <typename Text>
std::vector<std::pair<std::string, std::string>> entriesOf(const json& answer, const char* key, Text text) {
  std::vector<std::pair<std::string, std::string>> entries;
  const json& map = platform::objectAt(answer, key);
  for (auto it = map.begin(); it != map.end(); ++it) entries.emplace_back(it.key(), text(*it));
  return entries;
}

}  // namespace

CrmAnalytics CrmAnalytics::fromJson(const json& a) {
  CrmAnalytics analytics{.winRatePct = shown(a, "win_rate_pct"),
                         .wonCount = shown(a, "won_count"),
                         .lostCount = shown(a, "lost_count"),
                         .openCount = shown(a, "pipeline_open_count"),
                         .staleCount = shown(a, "stale_leads_count"),
                         .totalPipelineValue = shown(a, "total_pipeline_value")};
  const auto asSent = [](const json& value) { return platform::textAsReceived(value); };
  analytics.valueByStage = entriesOf(a, "pipeline_value_by_stage", asSent);
  analytics.hoursInStage = entriesOf(a, "avg_hours_in_stage", hoursText);
  analytics.bySource = entriesOf(a, "by_source", asSent);
  for (const auto& step : platform::arrayAt(a, "funnel")) {
    const json* label = platform::member(step, "label");
    analytics.funnel.push_back({.label = label && !label->is_null() ? platform::textAsReceived(*label) : "",
                                .count = chartCount(step, "count")});
  }
  for (const auto& entry : platform::arrayAt(a, "monthly_trend")) {
    const json* month = platform::member(entry, "month");
    const std::string text = month && month->is_string() ? month->get<std::string>() : "";
    // Cutting five characters drops the year and its dash. The length check also keeps substr from
    // throwing on a text shorter than that, which gives an empty label.
    analytics.monthlyTrend.push_back({.label = text.size() > 5 ? text.substr(5) : "",
                                      .created = chartCount(entry, "created"),
                                      .won = chartCount(entry, "won")});
  }
  return analytics;
}

}  // namespace hub::crm
