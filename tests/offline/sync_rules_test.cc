// The pure rules of the synchronisation: merge decisions, failure kinds,
// backoff, request parameters, upload bodies and the daily-log lookup match.

#include <gtest/gtest.h>

#include "core/network/api_request_error.h"
#include "core/offline/merge_decision.h"
#include "core/offline/sync_bookkeeping.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_pull.h"
#include "core/offline/sync_row_backoff.h"
#include "features/daily_logs/data/daily_log_lookup.h"
#include "features/daily_logs/data/daily_log_pull.h"
#include "features/daily_logs/data/own_daily_log_create.h"
#include "features/knowledge/data/knowledge_request_payload.h"
#include "platform/intl/date_time.h"

namespace hub::offline {
namespace {

using nlohmann::json;

// A nullopt status stands for a record with no local row, which is inserted whatever the times.
// Only a "synced" row may be overwritten, and only by a nonzero server time that differs from its
// own. Every other status in the table holds local work: a strictly newer server time gives a
// conflict, an equal or older one leaves the row alone.
TEST(MergeDecision, LocalChangesAreNeverOverwritten) {
  struct Case {
    std::optional<std::string> status;
    // Both times share one type, so swapping them would still compile; "modified" with 10 and 20
    // would then turn from conflict into keep.
    std::int64_t local, server;
    MergeDecision expected;
  } cases[] = {
      {std::nullopt, 0, 5, MergeDecision::insert},
      {std::nullopt, 0, 0, MergeDecision::insert},
      {"synced", 10, 10, MergeDecision::keep},  // same time: untouched even if fields differ
      {"synced", 10, 20, MergeDecision::overwrite},
      {"synced", 30, 20, MergeDecision::overwrite},  // device clock ahead: the server still wins
      {"synced", 30, 0, MergeDecision::keep},        // no server time says nothing new
      {"modified", 10, 20, MergeDecision::conflict},
      {"pending", 10, 20, MergeDecision::conflict},
      {"syncing", 10, 20, MergeDecision::conflict},
      {"error", 10, 20, MergeDecision::conflict},
      {"deleted", 10, 20, MergeDecision::conflict},
      {"conflict", 10, 20, MergeDecision::conflict},  // only its conflict_data is refreshed
      {"modified", 20, 20, MergeDecision::keep},
      {"modified", 30, 20, MergeDecision::keep},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decideMerge(c.status, c.local, c.server), c.expected)
        << c.status.value_or("(none)") << " " << c.local << " vs " << c.server;
}

// A status of 0 leaves the response empty, as when a connection fails or times out before an
// answer arrives.
ApiRequestError failureWith(ApiErrorKind kind, int status = 0) {
  std::optional<ApiResponse> response;
  if (status) response = ApiResponse{.statusCode = status};
  // The request is never sent; it only fills the constructor's argument.
  return ApiRequestError(platform::http::Request::post("/x", json::object()), kind, response, std::nullopt);
}

// The kind alone does not decide: badResponse is transient for 503 and 429 but final for 422. A
// 403 depends on the session: signed out it keeps the row queued, signed in it is a real refusal.
TEST(SyncFailure, TransientFailuresKeepRowsQueued) {
  struct Case {
    // An exception_ptr lets one table hold unrelated exception types without slicing them.
    std::exception_ptr error;
    bool signedIn;
    bool transient;
  } cases[] = {
      {std::make_exception_ptr(failureWith(ApiErrorKind::connectionError)), true, true},
      {std::make_exception_ptr(failureWith(ApiErrorKind::receiveTimeout)), true, true},
      {std::make_exception_ptr(failureWith(ApiErrorKind::badResponse, 503)), true, true},
      {std::make_exception_ptr(failureWith(ApiErrorKind::badResponse, 429)), true, true},
      {std::make_exception_ptr(failureWith(ApiErrorKind::badResponse, 401)), false, true},
      {std::make_exception_ptr(failureWith(ApiErrorKind::badResponse, 403)), false, true},
      {std::make_exception_ptr(failureWith(ApiErrorKind::badResponse, 403)), true, false},
      {std::make_exception_ptr(failureWith(ApiErrorKind::badResponse, 422)), true, false},
      {std::make_exception_ptr(UnexpectedAnswer("no id")), true, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(isTransientFailure(cases[i].error, cases[i].signedIn), cases[i].transient) << "case " << i;
}

// The index into expected is the refusal count, and counts 0 and 1 both give no extra wait. With a
// five-minute step, the hour is 12 steps and the six hours are 72.
TEST(SyncRowBackoff, RefusalsWaitTheNextPassThenFiveMinutesAnHourAndSixHours) {
  const std::chrono::milliseconds step(300'000);
  const std::int64_t expected[] = {0, 0, 300'000, 3'600'000, 21'600'000, 21'600'000};
  for (int refusals = 0; refusals < 6; ++refusals)
    EXPECT_EQ(refusalRetryDelayMillis(refusals, step), expected[refusals]) << refusals;
  // A count far past the table stays at the six-hour cap instead of growing or overflowing.
  EXPECT_EQ(refusalRetryDelayMillis(50, step), 21'600'000);
  // A zero step removes the wait even at a count that otherwise gives six hours.
  EXPECT_EQ(refusalRetryDelayMillis(5, std::chrono::milliseconds(0)), 0);
}

TEST(DailyLogSyncParams, StartDateWithoutAMarkAndUpdatedSinceWithOne) {
  const std::int64_t start = 1'700'000'000'000;
  EXPECT_EQ(daily_logs::buildDailyLogSyncParams(std::nullopt, 1, start),
            (QueryParameters{{"page", "1"}, {"page_size", "100"}, {"start_date", "2023-11-14T22:13:20.000Z"}}));
  // Once there is a mark, the start argument is ignored: the 0 passed here must not show up as a
  // start_date.
  EXPECT_EQ(daily_logs::buildDailyLogSyncParams(start, 3, 0),
            (QueryParameters{{"page", "3"}, {"page_size", "100"}, {"updated_since", "2023-11-14T22:13:20.000Z"}}));
}

TEST(ServerTime, ReadsTextAndIntegersAndRefusesJunk) {
  // A missing time reads as 0, the value for which the merge table keeps a synced row.
  EXPECT_EQ(serverTimeOf(json::object()), 0);
  EXPECT_EQ(serverTimeOf({{"updated_at", 1234}}), 1234);
  EXPECT_EQ(serverTimeOf({{"updated_at", "2023-11-14T22:13:20Z"}}), 1'700'000'000'000);
  // Junk throws instead of reading as 0, so a malformed record cannot pass for one with no news.
  EXPECT_THROW(serverTimeOf({{"updated_at", "yesterday"}}), UnexpectedAnswer);
}

// A log the lookup found is the row's own create by what identifies it; its
// figures (which the server may trim or round) never decide.
TEST(OwnDailyLogCreate, IdentityDecidesNotFigures) {
  const std::int64_t made = 1'700'000'000'000;  // the row's created_at: 2023-11-14T22:13:20Z
  const platform::sqlite::Row row = {{"id", "log-1"}, {"farm_server_id", 12}, {"created_at", made}};
  // A field the record lacks does not count against it, but one that is present must fit. The skew
  // cases bracket the limit: 22:00:00 is 13 min 20 s before the row and accepted, 21:58:19 is 15
  // min 1 s before and refused. An unreadable time gives false here, not an exception.
  struct Case {
    const char* what;
    json record;
    bool heldByAnotherRow;
    bool own;
  } const cases[] = {
      {"other figures, same farm, made after the row",
       {{"id", 5}, {"farm_id", 12}, {"eggs_collected", 99}, {"notes", "trimmed"}, {"created_at", made + 1000}},
       false,
       true},
      {"the farm as a decimal", {{"id", 5}, {"farm_id", 12.0}}, false, true},
      {"names nothing beyond its id", {{"id", 5}}, false, true},
      {"within the clock skew", {{"id", 5}, {"created_at", "2023-11-14T22:00:00Z"}}, false, true},
      {"another outbox row holds it", {{"id", 5}, {"farm_id", 12}}, true, false},
      {"another farm's log", {{"id", 5}, {"farm_id", 13}}, false, false},
      {"made well before the row", {{"id", 5}, {"created_at", "2023-11-14T21:58:19Z"}}, false, false},
      {"a creation time that is no time", {{"id", 5}, {"created_at", "yesterday"}}, false, false},
      {"not an object", json::array({5}), false, false},
  };
  for (const auto& c : cases) {
    // Names the failing case, since the expectation alone would print only two booleans.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(identifiesOwnCreate(c.record, row, c.heldByAnotherRow), c.own);
  }
}

TEST(KnowledgeRequestPayload, StoredPayloadOrFieldsWithTheCategoryName) {
  EXPECT_EQ(knowledgeCategoryForSync(3), "bird_health");
  EXPECT_EQ(knowledgeCategoryForSync("4"), "incubation");
  // Unknown numbers, negatives and text that is no number all fall back to "general" instead of
  // failing the upload.
  EXPECT_EQ(knowledgeCategoryForSync(12), "general");
  EXPECT_EQ(knowledgeCategoryForSync(-1), "general");
  EXPECT_EQ(knowledgeCategoryForSync("x"), "general");
  EXPECT_EQ(knowledgeRequestPayload({{"payload_json", R"({"a":1})"}}), (json{{"a", 1}}));
  // "[1]" parses but is not an object, so the body is built from the row's columns: description
  // goes out as problem_description and category 3 as its name.
  EXPECT_EQ(
      knowledgeRequestPayload({{"payload_json", "[1]"}, {"title", "T"}, {"description", "D"}, {"category_id", 3}}),
      (json{{"title", "T"}, {"problem_description", "D"}, {"category", "bird_health"}}));
}

TEST(DailyLogLookup, MatchesDayAndGroup) {
  auto day = platform::DateTime::parseIso("2026-12-14")->millisecondsSinceEpoch();
  EXPECT_TRUE(sameDailyLog({{"id", 1}, {"log_date", "2026-12-14"}, {"group_id", 3}}, day, 3));
  // A null group matches a record without group_id.
  EXPECT_TRUE(sameDailyLog({{"id", 1}, {"log_date", "2026-12-14"}}, day, nullptr));
  EXPECT_FALSE(sameDailyLog({{"id", 1}, {"log_date", "2026-12-15"}, {"group_id", 3}}, day, 3));
  EXPECT_FALSE(sameDailyLog({{"id", 1}, {"log_date", "2026-12-14"}, {"group_id", 4}}, day, 3));
  // A missing group_id is no wildcard: asked for group 3, a record that names no group does not
  // match.
  EXPECT_FALSE(sameDailyLog({{"id", 1}, {"log_date", "2026-12-14"}}, day, 3));
}

}  // namespace
}  // namespace hub::offline
