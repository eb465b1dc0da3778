// A create that may have reached the server is looked up there before it is
// sent again (farms: the farmer's own list), so a lost answer or a process
// stopped mid-request makes no second farm.

#include <map>

#include "tests/offline/sync_end_to_end_fixture.h"

namespace hub::offline {
namespace {

using namespace testing;
using platform::sqlite::Row;

class CreateLookup : public SyncEndToEnd {
 protected:
  std::map<std::int64_t, json> farms;  // the server's
  int dropAnswers = 0;                 // the next creates are stored, their answers lost

  void SetUp() override {
    SyncEndToEnd::SetUp();
    checker->current = LinkKind::wifi;
    server.on("POST", "/api/v1/farmers/farms", [this](const RecordedRequest& r) {
      json farm = r.json();
      farm["id"] = 700 + static_cast<int>(farms.size());
      farm["updated_at"] = 1'000;
      farms[farm["id"].get<std::int64_t>()] = farm;
      if (dropAnswers > 0) {
        --dropAnswers;
        return Reply::dropped();
      }
      return Reply::json(farm);
    });
    server.on("GET", "/api/v1/farmers/farms", [this](const RecordedRequest&) {
      json items = json::array();
      for (const auto& [id, farm] : farms) items.push_back(farm);
      return Reply::json({{"items", items}, {"total", items.size()}});
    });
  }
  void saveFarm(const std::string& id, const std::string& name, const std::string& status = "pending") {
    Row row = {{"id", id}, {"name", name}, {"sync_status", status}, {"created_at", 10}, {"updated_at", 10}};
    LocalOwner::stamp(row);
    runUntilComplete(LocalDatabase::database()->insert("farms", row));
  }
  json farm(const std::string& id) { return sql("SELECT server_id, sync_status FROM farms WHERE id = ?", {id}).at(0); }
  size_t farmPosts() const { return server.requestsTo("POST", "/api/v1/farmers/farms").size(); }
  size_t lookups() const {
    size_t n = 0;
    for (const auto& r : server.requestsTo("GET", "/api/v1/farmers/farms"))
      if (r.queryParam("page_size")) ++n;
    return n;
  }
};

TEST_F(CreateLookup, ACreateWhoseAnswerWasLostIsAdoptedNotSentAgain) {
  saveFarm("f-1", "Hill");
  dropAnswers = 1;
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(farmPosts(), 1u);
  EXPECT_EQ(farm("f-1")["sync_status"], "pending");
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(farmPosts(), 1u);
  EXPECT_EQ(farms.size(), 1u);
  EXPECT_EQ(farm("f-1"), (json{{"server_id", 700}, {"sync_status", "synced"}}));
}

TEST_F(CreateLookup, ARowLeftSyncingIsLookedUpAndOnlyAnUnheldMatchIsAdopted) {
  // The server holds "Hill" (already another local row's) and "Vale".
  farms[700] = {{"id", 700}, {"name", "Hill"}, {"updated_at", 1'000}};
  farms[701] = {{"id", 701}, {"name", "Vale"}, {"updated_at", 1'000}};
  sql("INSERT INTO farms (id, server_id, name, sync_status, created_at, updated_at, owner_user_id) "
      "VALUES ('f-0', 700, 'Hill', 'synced', 1, 1, 7)");
  struct Case {
    const char* id;
    const char* name;
    json serverId;  // what the row ends with
    size_t posts;   // creates sent in all so far
  };
  const Case cases[] = {
      {"f-1", "Vale", 701, 0},  // stored before the process stopped: adopted
      {"f-2", "Hill", 702, 1},  // its look-alike is held by f-0: sent
      {"f-3", "Lake", 703, 2},  // nothing like it: sent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    saveFarm(c.id, c.name, "syncing");
    runUntilComplete(service->syncAll(SyncScope::pushOnly));
    EXPECT_EQ(farm(c.id), (json{{"server_id", c.serverId}, {"sync_status", "synced"}}));
    EXPECT_EQ(farmPosts(), c.posts);
  }
  EXPECT_EQ(lookups(), 3u);
}

TEST_F(CreateLookup, AFirstAttemptIsSentWithoutALookup) {
  saveFarm("f-1", "Hill");
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(farmPosts(), 1u);
  EXPECT_EQ(lookups(), 0u);
  EXPECT_EQ(farm("f-1")["sync_status"], "synced");
}

}  // namespace
}  // namespace hub::offline
