// Saving and loading daily farm logs offline-first, on a real local database
// and against the fake back end.

#include "features/daily_logs/data/daily_farm_log_offline_service.h"

#include <gtest/gtest.h>

#include "core/offline/local_database.h"
#include "core/offline/local_database_unavailable.h"
#include "core/offline/sync_providers.h"
#include "features/daily_logs/data/daily_farm_log_outbox_repository.h"
#include "features/daily_logs/data/daily_log_unavailable.h"
#include "tests/daily_logs/daily_log_fixture.h"

namespace hub::daily_logs {
namespace {

using engine::runUntilComplete;
using testing::json;
using testing::RecordedRequest;
using testing::Reply;

// Midnight without a zone. Loading a row from the outbox gives the date back in this same form.
const char* kDay = "2024-05-01T00:00:00.000";

// The helpers run the service's tasks to completion, so a test reads as plain calls and a failed
// task throws at the call. The farm is fixed at 5, which is why each back end path below holds
// farms/5.
class DailyLogServiceTest : public testing::DailyLogTest {
 protected:
  // The base fixture is constructed before this initializer runs, so app is ready to be read here.
  std::shared_ptr<DailyFarmLogOfflineService> service = app.container().read(dailyFarmLogOfflineServiceProvider);

  // The two ids say which log is meant: neither for a new one, localId for a row already in the
  // outbox, serverId for a log the back end knows.
  DailyFarmLogSaveResult save(json payload, std::optional<std::string> localId = {},
                              std::optional<std::int64_t> serverId = {}) {
    return runUntilComplete(service->saveLog(5, std::move(payload), std::move(localId), serverId));
  }
  std::optional<json> load(std::optional<std::string> localId, std::optional<std::string> date,
                           std::optional<std::int64_t> serverId) {
    return runUntilComplete(service->loadLog(5, std::move(localId), std::move(date), serverId));
  }
  static json record(int eggs) { return {{"log_date", kDay}, {"eggs_collected", eggs}, {"notes", nullptr}}; }
};

TEST_F(DailyLogServiceTest, OfflineANewLogWaitsInTheOutboxAndIsPostedOnceWhenTheNetworkReturns) {
  acceptCreates(5);
  goOffline();
  const auto saved = save(record(12));
  // This has to be an ASSERT, because the id is dereferenced below.
  ASSERT_TRUE(saved.localOutboxId);
  EXPECT_FALSE(saved.syncedOnline);
  auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], *saved.localOutboxId);
  EXPECT_EQ(rows[0]["sync_status"], "pending");
  // The payload is stored as text in its column, so it must be parsed before a figure in it can be
  // compared.
  EXPECT_EQ(json::parse(rows[0]["payload_json"].get<std::string>())["eggs_collected"], 12);

  goOnline();
  runScheduledSync();
  ASSERT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 1u);
  EXPECT_EQ(server.requests().back().json()["eggs_collected"], 12);
  EXPECT_EQ(outboxRows()[0]["sync_status"], "synced");
  // A second pass finds the row already synced and sends nothing, so the count stays at 1.
  runScheduledSync();
  EXPECT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 1u);
}

TEST_F(DailyLogServiceTest, OfflineASecondSaveWithTheReturnedIdRewritesTheSameRow) {
  goOffline();
  const auto first = save(record(12));
  // The id returned by the first save ties the second to its row. The row goes to version 2 with
  // 15 eggs, and stays "pending" rather than "modified" because the back end has never had this
  // log.
  const auto second = save(record(15), first.localOutboxId);
  EXPECT_EQ(second.localOutboxId, first.localOutboxId);
  auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["sync_status"], "pending");
  EXPECT_EQ(rows[0]["local_version"], 2);
  EXPECT_EQ(json::parse(rows[0]["payload_json"].get<std::string>())["eggs_collected"], 15);
}

TEST_F(DailyLogServiceTest, OfflineAnExistingServerLogIsQueuedAsAnUpdate) {
  acceptCreates(5);
  goOffline();
  // No row exists for server log 40 yet, so one is created, but with the server id in it. That id
  // is what turns the later upload into a PUT to /40 instead of a POST.
  const auto saved = save(record(20), {}, 40);
  auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["server_id"], 40);
  EXPECT_EQ(rows[0]["sync_status"], "modified");  // a change of a log the server has
  EXPECT_EQ(rows[0]["id"], *saved.localOutboxId);

  goOnline();
  runScheduledSync();
  EXPECT_EQ(requests("PUT", "/farmers/farms/5/daily-logs/40"), 1u);
  EXPECT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 0u);
}

TEST_F(DailyLogServiceTest, OfflineTheSyncedRowOfAServerLogIsRewrittenAsModified) {
  // The row is built through the repository and marked synced with server id 40, which leaves the
  // state of an earlier upload without any request being made.
  auto row = runUntilComplete(offline::dailyFarmLogOutboxRepository().create(
      5, std::nullopt, platform::DateTime::local(2024, 5, 1), record(3)));
  runUntilComplete(offline::dailyFarmLogOutboxRepository().markSynced(row.localId, 40, record(3)));
  goOffline();
  // Only the server id is given, so the service has to find the existing row by it. A second row
  // for the same log would make the size check below fail.
  const auto saved = save(record(9), {}, 40);
  EXPECT_EQ(saved.localOutboxId, row.localId);
  auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["sync_status"], "modified");
}

TEST_F(DailyLogServiceTest, OnlineTheAnswerIsCachedAndNothingIsQueued) {
  acceptCreates(5);
  const auto created = save(record(12));
  EXPECT_TRUE(created.syncedOnline);
  EXPECT_FALSE(created.localOutboxId);
  // 500 is the id the fake back end gave the log just created. Naming it makes this save a PUT.
  const auto updated = save(record(14), {}, 500);
  EXPECT_TRUE(updated.syncedOnline);
  EXPECT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 1u);
  EXPECT_EQ(requests("PUT", "/farmers/farms/5/daily-logs/500"), 1u);
  EXPECT_TRUE(outboxRows().empty());
  // The update replaces the cached copy of the log instead of adding another: one row, holding 14
  // and no longer 12.
  auto cached = app.sql("SELECT eggs_collected FROM daily_farm_logs WHERE server_id = 500");
  ASSERT_EQ(cached.size(), 1u);
  EXPECT_EQ(cached[0]["eggs_collected"], 14);
}

TEST_F(DailyLogServiceTest, OnlineAnAcceptedSaveIsReportedEvenWhenItsAnswerCannotBeCached) {
  // Both answers arrive with status 201, so the back end has the log even though the body is of no
  // use to the cache. Queuing such a save would post the log again on the next pass.
  for (const json& answer : {json("created"), json{{"id", 3}}}) {  // not an object; no farm_id
    server.onJson("POST", "/api/v1/farmers/farms/5/daily-logs", answer, 201);
    const auto saved = save(record(12));
    EXPECT_TRUE(saved.syncedOnline) << answer;
    EXPECT_FALSE(saved.localOutboxId) << answer;
  }
  EXPECT_TRUE(outboxRows().empty());
  EXPECT_EQ(app.sql("SELECT COUNT(*) AS n FROM daily_farm_logs")[0]["n"], 0);
}

TEST_F(DailyLogServiceTest, OnlineOnlyTransportFailuresAndServerFaultsAreQueued) {
  struct Case {
    Reply reply;
    bool queued;
  };
  // 408 and 401 are queued although they are 4xx codes, since the same log may be accepted later.
  // The last three are answers about the request itself: they reach the caller as ApiRequestError
  // and leave no row behind.
  const Case cases[] = {
      {Reply::withStatus(503), true},
      {Reply::dropped(), true},
      {Reply::withStatus(408), true},
      {Reply::json({{"detail", "Session expired"}}, 401), true},
      {Reply::json({{"detail", "A log for this day already exists"}}, 400), false},
      {Reply::json({{"detail", "Forbidden"}}, 403), false},
      {Reply::withStatus(422), false},
  };
  for (const auto& c : cases) {
    // Clears the row of the case before, so that the count of 1 or 0 below belongs to this case
    // alone.
    app.sql("DELETE FROM daily_farm_log_outbox");
    server.on("POST", "/api/v1/farmers/farms/5/daily-logs",
              [reply = c.reply](const RecordedRequest&) { return reply; });
    if (c.queued) {
      const auto saved = save(record(12));
      EXPECT_FALSE(saved.syncedOnline) << c.reply.status;
      EXPECT_TRUE(saved.localOutboxId) << c.reply.status;
      EXPECT_EQ(outboxRows().size(), 1u) << c.reply.status;
    } else {
      EXPECT_THROW(save(record(12)), ApiRequestError) << c.reply.status;
      EXPECT_TRUE(outboxRows().empty()) << c.reply.status;
    }
  }
}

TEST_F(DailyLogServiceTest, OnlineASaveSettlesTheWaitingOutboxRowOfTheSameLog) {
  acceptCreates(5);
  goOffline();
  const auto offlineSave = save(record(12));
  goOnline();
  // The local id leads the online save to the waiting row. The row is then marked synced and given
  // server id 500, so the sync pass that follows has nothing to post.
  const auto onlineSave = save(record(15), offlineSave.localOutboxId);
  EXPECT_TRUE(onlineSave.syncedOnline);
  auto rows = outboxRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["sync_status"], "synced");
  EXPECT_EQ(rows[0]["server_id"], 500);
  runScheduledSync();
  EXPECT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 1u);  // the online save only

  // A queued update of a server log is settled by an online save of that log too.
  goOffline();
  // Queues 16 for log 500, which the online save of 17 then overtakes. The single PUT counted
  // below is the online one; the queued 16 is never sent.
  save(record(16), {}, 500);
  goOnline();
  save(record(17), {}, 500);
  runScheduledSync();
  EXPECT_EQ(requests("PUT", "/farmers/farms/5/daily-logs/500"), 1u);
  EXPECT_EQ(outboxRows()[0]["sync_status"], "synced");

  // So is a row the push put in conflict with another device's log of the
  // day: this save is the latest word, so no later "Keep Local" may send the
  // row's older figures over it.
  app.sql("UPDATE daily_farm_log_outbox SET sync_status = 'conflict', conflict_data = '{\"id\":500}'");
  save(record(18), {}, 500);
  EXPECT_EQ(outboxRows()[0]["sync_status"], "synced");
  // The payload of the row is replaced as well as its status, so the older figures are gone from
  // the outbox.
  EXPECT_EQ(json::parse(outboxRows()[0]["payload_json"].get<std::string>())["eggs_collected"], 18);
}

// A log saved online while the push is sending its offline version: the
// save joins the row being sent instead of posting the log a second time
// (which the server refuses as "A log for this date already exists"), and
// the next pass sends the newer figures as an update.
TEST_F(DailyLogServiceTest, OnlineASaveOfALogThePushIsSendingJoinsThatUpload) {
  keepLogs(5);
  const std::string path = "/api/v1/farmers/farms/5/daily-logs";
  // Refuses a second log for the same date, as the real conflict would. A save that posted during
  // the upload would get the 400 and throw here instead of passing unnoticed.
  server.on("POST", path, [this](const RecordedRequest& r) {
    json body = r.json();
    for (const auto& log : stored)
      if (log["log_date"] == body["log_date"])
        return Reply::json({{"detail", "A log for this date already exists"}}, 400);
    body["id"] = nextId++;
    body["farm_id"] = 5;
    // The log is stored before the delayed reply leaves, so for that second the back end has a log
    // whose id the client does not know yet.
    stored.push_back(body);
    Reply reply = Reply::json(body, 201);
    reply.after(std::chrono::milliseconds(1'000));  // the push's create is still away when the user saves
    return reply;
  });
  goOffline();
  const auto offlineSave = save(record(12));
  goOnline();
  app.tester.clock().advance(engine::Millis(2'000));
  // Steps the loop only until the row is "syncing", so that the save below falls inside the
  // upload. The status is asserted again afterwards because the wait has a time limit.
  engine::iterateUntil([&] { return outboxRows()[0]["sync_status"] == "syncing"; }, std::chrono::seconds(10));
  ASSERT_EQ(outboxRows()[0]["sync_status"], "syncing");

  const auto duringPush = save(record(15), offlineSave.localOutboxId);
  // The network is up, yet the save is not reported as synced: it only wrote its figures into the
  // row being sent.
  EXPECT_FALSE(duringPush.syncedOnline);
  EXPECT_EQ(duringPush.localOutboxId, offlineSave.localOutboxId);
  auto sync = app.container().read(offline::syncServiceProvider);
  engine::iterateUntil([&] { return sync->state() != offline::SyncState::syncing; }, std::chrono::seconds(20));
  // The upload carried 12 while the row already held 15, so its success must not settle the row as
  // "synced". The row has its server id by now and is left "modified", which makes the next pass a
  // PUT.
  EXPECT_EQ(outboxRows()[0]["sync_status"], "modified");
  runScheduledSync();
  EXPECT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 1u);
  EXPECT_EQ(requests("PUT", "/farmers/farms/5/daily-logs/" + std::to_string(stored.at(0)["id"].get<int>())), 1u);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["eggs_collected"], 15);
  EXPECT_EQ(outboxRows()[0]["sync_status"], "synced");

  // Once the push has delivered it, a save by the same local id is an update.
  EXPECT_TRUE(save(record(16), offlineSave.localOutboxId).syncedOnline);
  EXPECT_EQ(requests("POST", "/farmers/farms/5/daily-logs"), 1u);
  EXPECT_EQ(stored[0]["eggs_collected"], 16);
}

TEST_F(DailyLogServiceTest, AMalformedDateOrGroupFailsBeforeAnythingIsSentOrWritten) {
  // The four payloads have no date, a date that cannot be parsed, a date that is a fractional
  // number, and a group id given as text. Each is tried online and offline, and the empty request
  // list and outbox are checked after all eight saves.
  for (const json& payload : {json{{"eggs_collected", 1}}, json{{"log_date", "yesterday"}}, json{{"log_date", 1.5}},
                              json{{"log_date", kDay}, {"group_id", "3"}}}) {
    for (auto online : {true, false}) {
      online ? goOnline() : goOffline();
      EXPECT_THROW(save(payload), std::invalid_argument) << payload;
    }
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(outboxRows().empty());
  // Epoch milliseconds are read as local time.
  goOffline();
  // The time of day is dropped: 9:00 on 1 May is stored as midnight of 1 May, both in local time.
  save({{"log_date", platform::DateTime::local(2024, 5, 1, 9).millisecondsSinceEpoch()}, {"group_id", 3}});
  EXPECT_EQ(app.sql("SELECT log_date, group_id FROM daily_farm_log_outbox")[0]["log_date"],
            platform::DateTime::local(2024, 5, 1).millisecondsSinceEpoch());
}

TEST_F(DailyLogServiceTest, OfflineWithoutALocalDatabaseTheSaveFails) {
  goOffline();
  // The service was created while the database was open. Offline with the database closed there is
  // nowhere to put the log, so the save must throw rather than report success.
  runUntilComplete(offline::LocalDatabase::closeForTesting());
  EXPECT_THROW(save(record(1)), offline::LocalDatabaseUnavailable);
}

TEST_F(DailyLogServiceTest, ACallStillWaitingWhenItsContainerGoesIsDroppedNotResumed) {
  // A container of its own, so that it can be destroyed in the middle of a call while the
  // fixture's container stays alive.
  auto container = std::make_unique<platform::ProviderContainer>();
  auto own = container->read(dailyFarmLogOfflineServiceProvider);
  auto loading = own->loadLog(5, {}, "2024-05-01", {});
  // The loop has not been run since loadLog was called, so the call is still unfinished. Both the
  // test's reference and the container are released before the loop runs, and the task must then
  // end as Cancelled without touching the service.
  own.reset();
  container.reset();
  EXPECT_THROW(runUntilComplete(loading), engine::Cancelled);
}

// ---- loading ---------------------------------------------------------------

TEST_F(DailyLogServiceTest, AnOutboxRowIsLoadedByItsLocalIdWhateverItsStatus) {
  goOffline();
  const auto saved = save(record(12), {}, 40);
  // Sets the status directly, since a lookup by local id must not skip synced rows the way a
  // lookup by server id does.
  app.sql("UPDATE daily_farm_log_outbox SET sync_status = 'synced'");
  const auto loaded = load(saved.localOutboxId, {}, {});
  ASSERT_TRUE(loaded);
  EXPECT_EQ((*loaded)["eggs_collected"], 12);
  // A loaded row carries the server id as "id" and its own key as "local_outbox_id", so a later
  // save can name either.
  EXPECT_EQ((*loaded)["id"], 40);
  EXPECT_EQ((*loaded)["local_outbox_id"], *saved.localOutboxId);
  EXPECT_EQ((*loaded)["sync_status"], "synced");
  EXPECT_EQ((*loaded)["log_date"], kDay);
}

TEST_F(DailyLogServiceTest, ByServerIdAnUnsentVersionWinsAndASyncedRowIsIgnored) {
  // The back end says 99 eggs and the outbox 12, so the figure loaded shows which source answered.
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs/40",
                {{"id", 40}, {"farm_id", 5}, {"log_date", kDay}, {"eggs_collected", 99}});
  goOffline();
  save(record(12), {}, 40);
  goOnline();
  for (const char* status : {"pending", "modified", "error"}) {
    app.sql("UPDATE daily_farm_log_outbox SET sync_status = ?", {status});
    const auto loaded = load({}, {}, 40);
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)["eggs_collected"], 12) << status;
    EXPECT_EQ((*loaded)["sync_status"], status);
  }
  // The three loads above were made online, yet the unsent row answered each of them without a
  // request.
  EXPECT_EQ(requests("GET", "/farmers/farms/5/daily-logs/40"), 0u);
  app.sql("UPDATE daily_farm_log_outbox SET sync_status = 'synced'");
  EXPECT_EQ((*load({}, {}, 40))["eggs_collected"], 99);  // from the back end, then cached
  goOffline();
  // The synced row with 12 is still in the outbox and is passed over offline too; 99 comes from
  // the copy the previous load cached.
  EXPECT_EQ((*load({}, {}, 40))["eggs_collected"], 99);
}

TEST_F(DailyLogServiceTest, OnlineByDateTheFirstItemOfThatDayOrNothing) {
  // Answers with a log only if both ends of the range are the day asked for. A wider or missing
  // range gets the empty list.
  server.on("GET", "/api/v1/farmers/farms/5/daily-logs", [](const RecordedRequest& r) {
    if (r.queryParam("start_date") == "2024-05-01" && r.queryParam("end_date") == "2024-05-01")
      return Reply::json({{"items", {{{"id", 41}, {"farm_id", 5}, {"log_date", kDay}, {"eggs_collected", 7}}}}});
    return Reply::json({{"items", json::array()}, {"total", 0}});
  });
  const auto found = load({}, "2024-05-01", {});
  ASSERT_TRUE(found);
  EXPECT_EQ((*found)["id"], 41);
  EXPECT_EQ(app.sql("SELECT COUNT(*) AS n FROM daily_farm_logs WHERE server_id = 41")[0]["n"], 1);
  EXPECT_FALSE(load({}, "2024-05-02", {}));
}

TEST_F(DailyLogServiceTest, ByDateADaySavedOfflineWithoutAServerIdIsFoundInTheOutbox) {
  goOffline();
  const auto saved = save(record(12));
  // The unsent row has to win in both states. It has no server id yet, so the loaded "id" is null
  // and only the local id can identify the log.
  for (auto online : {false, true}) {
    online ? goOnline() : goOffline();
    const auto loaded = load({}, "2024-05-01", {});
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)["local_outbox_id"], *saved.localOutboxId);
    EXPECT_TRUE((*loaded)["id"].is_null());
  }
  EXPECT_EQ(requests("GET", "/farmers/farms/5/daily-logs"), 0u);
}

TEST_F(DailyLogServiceTest, OfflineTheCacheIsSearchedByIdThenByDay) {
  cache({{"id", 40}, {"farm_id", 5}, {"log_date", kDay}, {"eggs_collected", 30}});
  cache({{"id", 42}, {"farm_id", 5}, {"log_date", "2024-05-03"}, {"eggs_collected", 32}});
  goOffline();
  EXPECT_EQ((*load({}, {}, 42))["eggs_collected"], 32);
  EXPECT_EQ((*load({}, "2024-05-01", {}))["id"], 40);
  // A day without a cached log gives an empty result, whereas an id that cannot be found offline
  // is an error, as the next test shows.
  EXPECT_FALSE(load({}, "2024-05-02", {}));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DailyLogServiceTest, ALogNamedByIdThatCannotBeReachedIsAFailureNotANewLog) {
  cache({{"id", 40}, {"farm_id", 5}, {"log_date", kDay}, {"eggs_collected", 30}});
  goOffline();
  EXPECT_THROW(load({}, {}, 41), DailyLogUnavailable);

  goOnline();
  server.on("GET", "/api/v1/farmers/farms/5/daily-logs/:id",
            [](const RecordedRequest&) { return Reply::withStatus(503); });
  // The same 503 has two outcomes: log 40 falls back to its cached copy, while log 41 has none and
  // the request error is passed on.
  EXPECT_EQ((*load({}, {}, 40))["eggs_collected"], 30);  // the cached copy
  EXPECT_THROW(load({}, {}, 41), ApiRequestError);

  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs/:id", {{"detail", "Not found"}}, 404);
  // A 404 is a definite answer, so it gives an empty result where the 503 above threw.
  EXPECT_FALSE(load({}, {}, 41));  // the back end says there is none
}

TEST_F(DailyLogServiceTest, ADateThatIsNoDayFindsNothingWithoutARequest) {
  for (auto online : {true, false}) {
    online ? goOnline() : goOffline();
    // There is no month 13, so the text is turned away before the cache or the back end could be
    // asked, and without an exception.
    EXPECT_FALSE(load({}, "2024-13-45", {}));
  }
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace hub::daily_logs
