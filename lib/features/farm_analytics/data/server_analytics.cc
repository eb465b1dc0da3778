/*
 * Reads the back end's advanced analytics and forecast answers and turns them into texts and chart
 * series. Each fromJson keeps the whole answer in `raw` and works out the chart series once; the
 * other methods look their figures up in `raw` on each call. Lookups go through fieldOf, which
 * gives null for a missing member, and the code then picks a fallback, leaves a line out or writes
 * the text that a null gets.
 */
#include "features/farm_analytics/data/server_analytics.h"

#include <algorithm>
#include <cmath>

#include "features/farm_analytics/data/record_fields.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"
#include "shared/analytics/analytics_format.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_analytics {

using analytics::formatAnalyticsMwk;
using nlohmann::json;
using platform::formatFixed;

namespace {

// A member sent as null counts as missing, because fieldOf answers null in both cases.
bool hasMember(const json& value, const char* key) { return !fieldOf(value, key).is_null(); }

std::string receivedText(const json& value) { return platform::textAsReceived(value); }

// None for a missing member, for null and for a number sent as a string: no text is parsed here,
// so "12" gives none while 12 gives 12.0.
std::optional<double> numberAt(const json& value, const char* key) {
  const json& v = fieldOf(value, key);
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

// The fallback replaces a missing or null name; a name that is present but empty does not bring it
// in.
std::string farmNameOr(const json& answer, const char* fallback) {
  const json& name = fieldOf(answer, "farm_name");
  return name.is_null() ? fallback : receivedText(name);
}

// The `keys` of every element of `series`, oldest first, after `skip` elements.
DatedSeries readDatedSeries(const json& series, std::initializer_list<const char*> keys, size_t skip) {
  DatedSeries out;
  out.lines.resize(keys.size());
  if (!series.is_array()) return out;
  for (size_t i = skip; i < series.size(); ++i) {
    const json& point = series[i];
    // Each element adds one date and one value to every line, also when a value is missing, which
    // keeps the lines as long as the dates.
    out.dates.push_back(analytics::dateOnlyFromDynamic(fieldOf(point, "date")));
    size_t line = 0;
    for (const char* key : keys) out.lines[line++].push_back(analytics::asDouble(fieldOf(point, key)));
  }
  return out;
}

// Starting at 1 keeps the range above 0 for empty lines or lines of zeros, which give 1.12. A
// largest value of 250 gives 280.
double scaledTop(const std::vector<std::vector<double>>& lines) {
  double largest = 1;
  for (const auto& line : lines)
    for (double v : line) largest = std::max(largest, v);
  return largest * 1.12;
}

DatedSeries readBandSeries(const json& series, const char* expected, const char* optimistic, const char* pessimistic) {
  DatedSeries out = readDatedSeries(series, {pessimistic, optimistic, expected}, 0);
  out.maxY = scaledTop({out.lines[1]});
  return out;
}

std::string fixedOrDash(std::optional<double> v, int decimals) { return v ? formatFixed(*v, decimals) : "\u2014"; }

}  // namespace

AdvancedAnalytics AdvancedAnalytics::fromJson(json answer) {
  AdvancedAnalytics a;
  a.raw = std::move(answer);
  // Read from a.raw because `answer` has been moved from. The reference points into a.raw, which
  // has to stay unchanged until the series is read.
  const json& series = fieldOf(a.raw, "daily_series");
  const size_t n = series.is_array() ? series.size() : 0;
  // Keeps the end of the series: 90 elements skip 60, and 12 elements skip none. The comparison
  // has to come before the subtraction, since n is unsigned and 12 - 30 would wrap to a huge skip.
  a.trend = readDatedSeries(series, {"eggs", "feed_kg"}, n > kAdvancedTrendPoints ? n - kAdvancedTrendPoints : 0);
  a.trend.maxY = scaledTop(a.trend.lines);
  return a;
}

std::string AdvancedAnalytics::farmName() const { return farmNameOr(raw, "Farm"); }

std::vector<std::string> AdvancedAnalytics::summaryLines(const std::string& period) const {
  const json& summary = fieldOf(raw, "summary");
  const json& comparison = fieldOf(raw, "period_comparison");
  std::vector<std::string> lines;
  if (hasMember(summary, "health_score"))
    lines.push_back("Farm health score is " + receivedText(fieldOf(summary, "health_score")) +
                    "/100 from logging consistency and recorded losses.");
  // The word carries the sign, so a fall is negated before it is written: -12.34 reads "down
  // 12.3%". A change of exactly 0 takes the "up" wording, and a missing change adds no line.
  if (auto change = numberAt(comparison, "eggs_change_pct")) {
    if (*change >= 0)
      lines.push_back("Egg totals are up " + formatFixed(*change, 1) + "% compared with the previous " + period +
                      "-day window.");
    else
      lines.push_back("Egg totals are down " + formatFixed(-*change, 1) + "% compared with the previous " + period +
                      "-day window\u2014check gaps in daily logs first.");
  }
  // One sentence uses all three figures, so a single missing one leaves the whole line out.
  if (hasMember(summary, "logging_consistency_pct") && hasMember(summary, "days_with_logs") &&
      hasMember(summary, "calendar_days"))
    lines.push_back("You logged activity on " + receivedText(fieldOf(summary, "logging_consistency_pct")) +
                    "% of days (" + receivedText(fieldOf(summary, "days_with_logs")) + " of " +
                    receivedText(fieldOf(summary, "calendar_days")) +
                    ")\u2014fuller coverage makes trends safer to trust.");
  // A margin of 0 is passed over like a missing one, while a negative margin is still reported.
  if (auto margin = numberAt(summary, "estimated_margin_mwk"); margin && *margin != 0)
    lines.push_back("Estimated margin this period: " + formatAnalyticsMwk(margin) +
                    " after feed costs recorded in logs.");
  // Reached when no figure above produced a line, so the result has at least one entry.
  if (lines.empty())
    lines.push_back("Log daily rows to unlock cross-record comparisons, group breakdowns, and exportable reports.");
  return lines;
}

std::vector<FigureCard> AdvancedAnalytics::cards() const {
  const json& s = fieldOf(raw, "summary");
  const json& c = fieldOf(raw, "period_comparison");
  // The page lists its six icons and colours in this same order, so a card added, removed or moved
  // here needs the same change there.
  return {
      {"Health score", receivedText(fieldOf(s, "health_score")), "Out of 100"},
      {"Total eggs", receivedText(fieldOf(s, "total_eggs")),
       analytics::formatChangePct(numberAt(c, "eggs_change_pct"))},
      {"Feed (kg)", receivedText(fieldOf(s, "total_feed_kg")),
       analytics::formatChangePct(numberAt(c, "feed_change_pct"))},
      {"Est. revenue", formatAnalyticsMwk(numberAt(s, "estimated_revenue_mwk")), std::nullopt},
      {"Est. margin", formatAnalyticsMwk(numberAt(s, "estimated_margin_mwk")), std::nullopt},
      {"Logging coverage", receivedText(fieldOf(s, "logging_consistency_pct")) + "%",
       receivedText(fieldOf(s, "days_with_logs")) + " of " + receivedText(fieldOf(s, "calendar_days")) + " days"},
  };
}

std::vector<AdvancedAnalytics::Prompt> AdvancedAnalytics::prompts() const {
  std::vector<Prompt> out;
  for (const json& insight : platform::arrayAt(raw, "insights")) {
    const json& type = fieldOf(insight, "type");
    out.push_back({type.is_null() ? "info" : receivedText(type), receivedText(fieldOf(insight, "title")),
                   receivedText(fieldOf(insight, "message"))});
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> AdvancedAnalytics::groups() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const json& group : platform::arrayAt(raw, "group_breakdown")) {
    const json& name = fieldOf(group, "group_name");
    std::string text = "Eggs " + receivedText(fieldOf(group, "eggs")) + " \u00b7 Feed " +
                       receivedText(fieldOf(group, "feed_kg")) + " kg \u00b7 Mortality " +
                       receivedText(fieldOf(group, "mortality"));
    // The ratio is appended for groups that have one; the other three figures are written for each
    // group without a test.
    if (hasMember(group, "feed_conversion_ratio"))
      text += " \u00b7 FCR " + receivedText(fieldOf(group, "feed_conversion_ratio"));
    out.emplace_back(name.is_null() ? "Group" : receivedText(name), std::move(text));
  }
  return out;
}

std::vector<std::pair<std::string, int>> AdvancedAnalytics::recordCounts() const {
  const json& counts = fieldOf(raw, "record_counts");
  std::vector<std::pair<std::string, int>> out;
  // Rows follow the order of this list, and a count of 0 is kept as a row.
  for (auto [label, key] : {std::pair{"Health", "health_treatments"}, std::pair{"Incubator", "incubator_batches"},
                            std::pair{"Bird batches", "bird_batches"}, std::pair{"Breeding", "breeding_records"},
                            std::pair{"Feed lots", "feed_lots"}})
    out.emplace_back(label, static_cast<int>(analytics::asInt(fieldOf(counts, key))));
  return out;
}

Forecast Forecast::fromJson(json answer) {
  Forecast f;
  f.raw = std::move(answer);
  // The three series have the same shape but differently named members: plain for eggs, with "_kg"
  // for feed and "_mwk" for revenue.
  f.eggs = readBandSeries(fieldOf(f.raw, "egg_forecast"), "expected", "optimistic", "pessimistic");
  f.feed = readBandSeries(fieldOf(f.raw, "feed_forecast"), "expected_kg", "optimistic_kg", "pessimistic_kg");
  f.revenue = readBandSeries(fieldOf(f.raw, "revenue_forecast"), "expected_mwk", "optimistic_mwk", "pessimistic_mwk");
  return f;
}

std::string Forecast::farmName() const { return farmNameOr(raw, "Farm"); }

std::vector<std::string> Forecast::summaryLines() const {
  const json& confidence = fieldOf(raw, "confidence");
  const json& assumptions = fieldOf(raw, "assumptions");
  const json& market = fieldOf(raw, "market_context");
  std::vector<std::string> lines{"Forecast confidence is " + (confidence.is_null() ? "low" : receivedText(confidence)) +
                                 " based on " + receivedText(fieldOf(raw, "data_points_used")) +
                                 " days with egg data in the last 60 days."};
  // Without a price above 0 the sentence about revenue scenarios is left out.
  if (auto price = numberAt(assumptions, "avg_egg_price_mwk"); price && *price > 0)
    lines.push_back("Revenue scenarios use " + formatAnalyticsMwk(price) + " per egg (" +
                    receivedText(fieldOf(assumptions, "price_source")) + ").");
  // Compared with the JSON value true, so a missing member, the number 1 or the string "true" does
  // not count as available.
  if (fieldOf(market, "available") == json(true))
    lines.push_back("Market intelligence adds context: avg " +
                    formatAnalyticsMwk(numberAt(market, "category_avg_price_mwk")) + " (" +
                    receivedText(fieldOf(market, "price_trend")) + ").");
  return lines;
}

std::vector<FigureCard> Forecast::cards() const {
  // Lookups can be chained because a member of null is null again: without "scenarios" the egg
  // figures all come out as dashes.
  const json& scenarios = fieldOf(raw, "scenarios");
  const json& eggs = fieldOf(scenarios, "total_eggs");
  const json& revenue = fieldOf(scenarios, "total_revenue_mwk");
  const json& feed = fieldOf(scenarios, "total_feed_kg");
  auto v = [](const json& scenario, const char* key) { return numberAt(scenario, key); };
  return {
      {"Expected eggs", fixedOrDash(v(eggs, "expected"), 0),
       "Range " + fixedOrDash(v(eggs, "pessimistic"), 0) + " \u2013 " + fixedOrDash(v(eggs, "optimistic"), 0)},
      {"Expected revenue", formatAnalyticsMwk(v(revenue, "expected")),
       formatAnalyticsMwk(v(revenue, "pessimistic")) + " \u2013 " + formatAnalyticsMwk(v(revenue, "optimistic"))},
      {"Expected feed", v(feed, "expected") ? formatFixed(*v(feed, "expected"), 1) + " kg" : "\u2014",
       fixedOrDash(v(feed, "pessimistic"), 1) + " \u2013 " + fixedOrDash(v(feed, "optimistic"), 1) + " kg"},
  };
}

std::string Forecast::modelInputs() const {
  const json& a = fieldOf(raw, "assumptions");
  // Nothing is tested here: the price is written even when it is missing or 0, whereas
  // summaryLines drops its price line then.
  return "Egg price " + formatAnalyticsMwk(numberAt(a, "avg_egg_price_mwk")) + " (" +
         receivedText(fieldOf(a, "price_source")) + ") \u00b7 Trend " + receivedText(fieldOf(a, "trend_eggs_per_day")) +
         " eggs/day \u00b7 Avg feed " + receivedText(fieldOf(a, "avg_feed_kg_per_day")) + " kg/day \u00b7 " +
         receivedText(fieldOf(raw, "methodology"));
}

std::optional<std::string> Forecast::marketContext() const {
  const json& market = fieldOf(raw, "market_context");
  if (fieldOf(market, "available") != json(true)) return std::nullopt;
  std::string text = "Category avg " + formatAnalyticsMwk(numberAt(market, "category_avg_price_mwk")) +
                     " \u00b7 Trend " + receivedText(fieldOf(market, "price_trend"));
  if (hasMember(market, "region")) text += " \u00b7 " + receivedText(fieldOf(market, "region"));
  return text;
}

}  // namespace hub::farm_analytics
