// A create that may have reached the server is looked up there before it is
// sent again, in the list that holds the entity's records, so a lost answer,
// a time-out or a process stopped mid-request makes no second record.

#include <functional>
#include <map>
#include <vector>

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
    SetUpFarmList();
  }
  void SetUpFarmList() {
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

// The pass that lost the answer pulls the farm list after its push: the farm
// it holds is left to the next push's lookup, not copied down as a second
// local farm (which would then hold it, and the create would go again).
TEST_F(CreateLookup, APullLeavesACreateThatAwaitsItsLookupToThePush) {
  saveFarm("f-1", "Hill");
  dropAnswers = 1;
  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM farms").at(0)["n"], 1);
  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(farmPosts(), 1u);
  EXPECT_EQ(farms.size(), 1u);
  EXPECT_EQ(farm("f-1"), (json{{"server_id", 700}, {"sync_status", "synced"}}));
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM farms").at(0)["n"], 1);
}

TEST_F(CreateLookup, AFirstAttemptIsSentWithoutALookup) {
  saveFarm("f-1", "Hill");
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(farmPosts(), 1u);
  EXPECT_EQ(lookups(), 0u);
  EXPECT_EQ(farm("f-1")["sync_status"], "synced");
}

// Every entity whose create is a POST, its answer lost once the server
// stored the record: the next pass finds the record in the entity's list
// (as the server shows it) and adopts it instead of posting again.
struct EntityCreate {
  const char* table;
  Row row;                                                               // the entity's own columns
  const char* createPath;                                                // as the server sees it
  std::function<json(json)> store = [](json record) { return record; };  // what the server keeps of a create
  bool bareList = false;  // the list answers one array, not pages of "items"
};

class EveryEntityCreateLookup : public SyncEndToEnd {
 protected:
  std::vector<json> stored;  // the case's records on the server
  int posts = 0;

  void SetUp() override {
    SyncEndToEnd::SetUp();
    checker->current = LinkKind::wifi;
    // The parents the children go under, synced already.
    sql("INSERT INTO farms (id, server_id, name, sync_status, created_at, updated_at, owner_user_id) "
        "VALUES ('f-p', 12, 'Parent', 'synced', 1, 1, 7)");
    sql("INSERT INTO collaborations (id, server_id, name, purpose, sync_status, created_at, updated_at, "
        "owner_user_id) VALUES ('c-p', 40, 'Parent', 'p', 'synced', 1, 1, 7)");
    sql("INSERT INTO crm_leads (id, server_id, name, sync_status, created_at, updated_at, owner_user_id) "
        "VALUES ('l-p', 30, 'Parent', 'synced', 1, 1, 7)");
    server.onJson("GET", "/api/v1/farmers/farms", {{"items", json::array()}, {"total", 0}});
  }
  void serve(const EntityCreate& c) {
    server.on("POST", std::string("/api/v1") + c.createPath, [this, &c](const RecordedRequest& r) {
      json record = c.store(r.json());
      record["id"] = 900 + static_cast<int>(stored.size());
      stored.push_back(record);
      return ++posts == 1 ? Reply::dropped() : Reply::json(record);
    });
    server.on("GET", std::string("/api/v1") + c.createPath, [this, &c](const RecordedRequest&) {
      json items = json::array();
      for (const auto& record : stored) items.push_back(record);
      return c.bareList ? Reply::json(items) : Reply::json({{"items", items}, {"total", items.size()}});
    });
  }
  void save(const EntityCreate& c) {
    Row row = c.row;
    row["id"] = "new-1";
    row["sync_status"] = "pending";
    row["created_at"] = 10;
    row["updated_at"] = 10;
    LocalOwner::stamp(row);
    runUntilComplete(LocalDatabase::database()->insert(c.table, row));
  }
};

json withKeys(json record, const json& keys) {
  for (const auto& [k, v] : keys.items()) record[k] = v;
  return record;
}

TEST_F(EveryEntityCreateLookup, ACreateWhoseAnswerWasLostIsAdoptedNotSentAgain) {
  const EntityCreate cases[] = {
      {"farms", {{"name", "Hill"}, {"location", "North"}}, "/farmers/farms"},
      {"farm_logs",
       {{"farm_id", "f-p"}, {"log_type", "general"}, {"log_date", 1'767'225'600'000}, {"notes", "Fed"}},
       "/farmers/farms/12/logs",
       // The server writes the date its own way.
       [](json r) {
         return withKeys(r, {{"log_date", "2026-01-01T00:00:00+00:00"}});
       }},
      {"products",
       {{"name", "Eggs"},
        {"price_per_unit", 2.5},
        {"quantity_available", 10},
        {"unit", "tray"},
        {"min_order_quantity", 1}},
       "/marketplace/products",
       // Amounts come back as text; the list shows the listing's status too.
       [](json r) {
         return withKeys(r, {{"price_per_unit", "2.50"}, {"status", "draft"}});
       }},
      {"messages",
       {{"room_id", "31"}, {"content", "Hello"}, {"sender_id", 7}},
       "/chat/rooms/31/messages",
       [](json r) {
         return withKeys(r, {{"sender_id", 7}, {"created_at", "2030-01-01T00:00:00Z"}});
       }},
      {"knowledge_requests",
       {{"title", "Pale combs"}, {"description", "Since Monday"}},
       "/knowledge/requests",
       [](json r) {
         return withKeys(r, {{"author_id", 7}});
       }},
      {"collaborations",
       {{"name", "Shared feed"}, {"purpose", "Buy together"}},
       "/collaborations",
       [](json r) {
         return withKeys(r, {{"owner_id", 7}, {"members", json::array()}});
       }},
      {"collaboration_contributions",
       {{"collaboration_server_id", 40}, {"contribution_type", "cash"}, {"value_amount", 100}},
       "/collaborations/40/contributions",
       [](json r) {
         return withKeys(r, {{"member_name", "Ana"}});
       }},
      {"collaboration_expenses",
       {{"collaboration_server_id", 40}, {"expense_type", "feed"}, {"amount", 30}, {"notes", "Maize"}},
       "/collaborations/40/expenses",
       // The list shows no notes.
       [](json r) {
         r.erase("notes");
         return r;
       },
       true},
      {"crm_leads", {{"name", "Mr Banda"}, {"contact_phone", "0999"}}, "/crm/leads"},
      {"crm_activities", {{"lead_server_id", 30}, {"summary", "Called"}}, "/crm/leads/30/activities"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    stored.clear();
    posts = 0;
    serve(c);
    save(c);
    runUntilComplete(service->syncAll(SyncScope::pushOnly));
    EXPECT_EQ(posts, 1);
    runUntilComplete(service->syncAll(SyncScope::pushOnly));
    EXPECT_EQ(posts, 1) << "posted again";
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_EQ(sql("SELECT server_id, sync_status FROM " + std::string(c.table) + " WHERE id = 'new-1'").at(0),
              (json{{"server_id", 900}, {"sync_status", "synced"}}));
    EXPECT_TRUE(sql("SELECT * FROM sync_create_attempts").empty());
  }
}

TEST_F(EveryEntityCreateLookup, AnotherUsersLookAlikeIsNotAdopted) {
  const EntityCreate message{
      "messages", {{"room_id", "31"}, {"content", "Hello"}, {"sender_id", 7}}, "/chat/rooms/31/messages", [](json r) {
        return withKeys(r, {{"sender_id", 7}});
      }};
  serve(message);
  // Someone else said the same in the room.
  stored.push_back({{"id", 800}, {"content", "Hello"}, {"message_type", "text"}, {"sender_id", 8}});
  save(message);
  runUntilComplete(service->syncAll(SyncScope::pushOnly));  // stored, answer lost
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(sql("SELECT server_id FROM messages WHERE id = 'new-1'").at(0)["server_id"], 901);
}

// A farm whose create went out and was stored, its answer lost, then edited
// before the next pass: it is found by what the first attempt sent (the
// edit does not hide it), adopted, and its edit goes up as an update.
// A list that could not be read to its end says nothing of the create:
// one that goes past the lookup's page cap, or a full page without an
// integer "total". The create waits, with the reason in the sync log, and
// is not sent again.
TEST_F(CreateLookup, AListNotReadToItsEndIsNoNotFound) {
  struct Case {
    const char* name;
    std::function<json(const RecordedRequest&)> page;
  };
  auto others = [] {
    json items = json::array();
    for (int i = 0; i < 100; ++i) items.push_back({{"id", 5'000 + i}, {"name", "Other " + std::to_string(i)}});
    return items;
  };
  const Case cases[] = {
      {"past the page cap",
       [&](const RecordedRequest&) {
         return json{{"items", others()}, {"total", 100'000}};
       }},
      {"no total",
       [&](const RecordedRequest&) {
         return json{{"items", others()}};
       }},
      {"a total in text",
       [&](const RecordedRequest&) {
         return json{{"items", others()}, {"total", "5000"}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sql("DELETE FROM farms");
    sql("DELETE FROM sync_create_attempts");
    farms.clear();
    server.clearRequests();
    saveFarm("f-1", "Hill");
    dropAnswers = 1;
    runUntilComplete(service->syncAll(SyncScope::pushOnly));
    server.on("GET", "/api/v1/farmers/farms", [&](const RecordedRequest& r) { return Reply::json(c.page(r)); });
    runUntilComplete(service->syncAll(SyncScope::pushOnly));
    EXPECT_EQ(farmPosts(), 1u);
    EXPECT_TRUE(farm("f-1")["server_id"].is_null());
    const auto logged = sql("SELECT error_message FROM sync_logs WHERE entity_id = 'f-1' ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0]["error_message"].get<std::string>().find("not known yet"), std::string::npos);
    sql("DELETE FROM sync_logs");
    SetUpFarmList();
  }
}

// A farm deleted here while its create's answer was lost: the push finds
// the record that create made and deletes it on the server too, so the
// next pull does not bring the farm back.
TEST_F(CreateLookup, ARowDeletedAfterALostAnswerTakesItsServerRecordWithIt) {
  std::vector<std::string> deleted;
  server.on("DELETE", "/api/v1/farmers/farms/:id", [&](const RecordedRequest& r) {
    deleted.push_back(r.param("id"));
    farms.erase(std::stoll(r.param("id")));
    return Reply::withStatus(204);
  });
  saveFarm("f-1", "Hill");
  dropAnswers = 1;
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  ASSERT_EQ(farms.size(), 1u);
  sql("UPDATE farms SET deleted_at = 20, updated_at = 20 WHERE id = 'f-1'");
  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(deleted, (std::vector<std::string>{"700"}));
  EXPECT_TRUE(farms.empty());
  runUntilComplete(service->syncAll(SyncScope::full));
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM farms").at(0)["n"], 0);
  EXPECT_EQ(farmPosts(), 1u);
}

TEST_F(CreateLookup, AnEditAfterALostAnswerIsSentAsAnUpdateOfTheAdoptedFarm) {
  std::vector<json> puts;
  server.on("PUT", "/api/v1/farmers/farms/:id", [&](const RecordedRequest& r) {
    puts.push_back(r.json());
    farms[std::stoll(r.param("id"))]["name"] = r.json()["name"];
    return Reply::json({{"id", std::stoll(r.param("id"))}});
  });
  saveFarm("f-1", "Hill");
  dropAnswers = 1;
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  sql("UPDATE farms SET name = 'Hill Top', updated_at = 20, local_version = 2 WHERE id = 'f-1'");
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(farmPosts(), 1u);
  EXPECT_EQ(farm("f-1"), (json{{"server_id", 700}, {"sync_status", "modified"}}));
  runUntilComplete(service->syncAll(SyncScope::pushOnly));
  EXPECT_EQ(farmPosts(), 1u);
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(farms.size(), 1u);
  EXPECT_EQ(farms[700]["name"], "Hill Top");
  EXPECT_EQ(farm("f-1")["sync_status"], "synced");
}

}  // namespace
}  // namespace hub::offline
