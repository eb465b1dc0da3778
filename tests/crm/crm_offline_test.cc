/*
 * Runs the CRM service against a local database and a served backend, mostly with the link down.
 * Writes made through the service land in the local tables, pulled() stores leads as if they had
 * come from the server, and syncPass() exchanges the two sides once a test has turned the link on.
 * Tests reach under the service with app.sql to inspect rows or to force a state. The server's
 * request log then shows whether a call was answered locally or went out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "engine/async/main_loop.h"
#include "features/crm/data/crm_lead_local_repository.h"
#include "features/crm/data/crm_service.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/crm/crm_backend.h"

namespace hub::crm {
namespace {

using engine::runUntilComplete;
using nlohmann::json;
using platform::connectivity::LinkKind;

// Runs the task to its end and turns the exception into its message, so a test can compare
// failures as text. A task that succeeds gives "no failure", which makes a wrongly accepted call
// fail the comparison.
std::string failureOf(engine::Task<json> task) {
  try {
    runUntilComplete(std::move(task));
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no failure";
}

// A farmer with a local database whose link is down until a test says so.
struct OfflineCrm : ::testing::Test {
  // Declared first because the two members below are built from it; it is also destroyed after
  // them.
  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  std::shared_ptr<testing::CrmBackendState> backend = testing::serveCrm(app);
  std::shared_ptr<CrmService> crm = app.container().read(crmServiceProvider);

  // SetUp runs after the members are built and before the test body, so each test starts offline
  // and has to switch the link on itself.
  void SetUp() override { app.network().current = LinkKind::none; }
  // A lead as the pull stores it: synced, with its server id.
  json pulled(json lead) {
    runUntilComplete(offline::crmLeadLocalRepository().upsertFromServer(lead));
    // Read back by the id it was stored under, so the caller gets the stored form with its sync
    // fields instead of the JSON it passed in. The lead must carry an "id".
    return *runUntilComplete(offline::crmLeadLocalRepository().getById(lead["id"]));
  }
  std::vector<std::string> names(const json& page) {
    std::vector<std::string> out;
    for (const auto& lead : page["items"]) out.push_back(lead["name"]);
    return out;
  }
  // Blocks until one full pass is over. Both tests that use it set the link to wifi first.
  void syncPass() {
    auto sync = app.container().read(offline::syncServiceProvider);
    runUntilComplete(sync->syncAll(offline::SyncScope::full));
  }
};

TEST_F(OfflineCrm, ListingReadsEveryLocalLeadAtOnce) {
  pulled({{"id", 1}, {"name", "kuku farm"}, {"contact_phone", "+265 0999 1"}, {"contact_email", "k@f.mw"}});
  pulled({{"id", 2}, {"name", "Ama"}, {"stage", "won"}});
  runUntilComplete(crm->createLead({{"name", "Kofi"}}));
  // Offline, the page size of 2 is ignored: pages 1 and 2 both hold all three leads, and only the
  // page number is echoed. Adding page 2 to page 1 would therefore show every lead twice.
  for (int page : {1, 2}) {
    const auto answer = runUntilComplete(crm->listLeads(page, 2));
    EXPECT_EQ(answer["items"].size(), 3u);
    EXPECT_EQ(answer["total"], 3);
    EXPECT_EQ(answer["page"], page);
  }
  const std::tuple<std::string, std::optional<std::string>, std::vector<std::string>> cases[] = {
      {"KUKU", std::nullopt, {"kuku farm"}},
      {"0999", std::nullopt, {"kuku farm"}},
      {"k@f.mw", std::nullopt, {}},
      {"", "won", {"Ama"}},
      {"ama", "new", {}},
  };
  for (const auto& [search, stage, want] : cases)
    EXPECT_EQ(names(runUntilComplete(crm->listLeads(1, 20, stage, {.search = search}))), want) << search;
  EXPECT_EQ(app.requestsTo("GET", "/crm/leads"), 0u);
}

// The leads list reads of each kept lead only what its rows show and its
// filters read: the same rows, in the same order, as the whole leads give,
// payload members over columns, the search case-blind in every script.
TEST_F(OfflineCrm, ListRowsAreTheRowsOfTheWholeLeads) {
  pulled({{"id", 1},
          {"name", "École Kuku"},
          {"contact_phone", "+265 0999 1"},
          {"stage", "won"},
          {"tags", {{{"name", "layers"}}}},
          {"assigned_to_user_id", 4},
          {"next_follow_up_at", "2020-01-02T08:00:00Z"},
          {"notes", "Wants trays"},
          {"history", {{"calls", {1, 2, {{"at", "x"}}}}}}});
  // This lead has its tag under "tag_names", where the first has objects under "tags"; the tag
  // filter has to find both.
  pulled({{"id", 2}, {"name", "ÅSA"}, {"tag_names", {"broilers"}}, {"assigned_to_user_id", nullptr}});
  runUntilComplete(crm->createLead({{"name", "İlkay"}, {"contact_phone", 99912}, {"contact_email", "i@k.mw"}}));
  pulled({{"id", 3}, {"name", "Kofi"}, {"stage", "lost"}, {"next_follow_up_at", "not a date"}});
  // A payload's member wins over its column, whatever the column says.
  app.sql("UPDATE crm_leads SET stage = 'new', name = 'Column name' WHERE server_id = 1");
  // Changes only the payload, so the id and sync status in it now disagree with the columns.
  app.sql(
      "UPDATE crm_leads SET payload_json = json_set(payload_json, '$.sync_status', 'error', '$.id', 'two') "
      "WHERE server_id = 2");
  // With no payload left, this lead can be read from its columns alone; the "lost" and "kofi" case
  // below still has to find it.
  app.sql("UPDATE crm_leads SET payload_json = NULL, contact_email = 'k@f.mw' WHERE server_id = 3");

  // The rows each shows.
  const std::tuple<std::optional<std::string>, LeadFilters, std::size_t> cases[] = {
      {std::nullopt, {}, 4},
      {"won", {}, 1},
      {"new", {}, 2},
      {"", {.search = "école"}, 1},
      {std::nullopt, {.search = "ÉCOLE KUKU"}, 1},
      {std::nullopt, {.search = "åsa"}, 1},
      {std::nullopt, {.search = "İLKAY"}, 1},
      {std::nullopt, {.search = "999"}, 2},
      {std::nullopt, {.search = "column"}, 0},
      {std::nullopt, {.tag = "layers"}, 1},
      {std::nullopt, {.tag = "broilers"}, 1},
      {std::nullopt, {.followUpsDue = true}, 1},
      {std::nullopt, {.assignedTo = 4}, 1},
      {"lost", {.search = "kofi"}, 1},
  };
  // Lead 1 shows how payload and column are weighed: its payload says "won" and its column "new",
  // so it counts under "won" and not among the two "new" leads, and a search for "column" finds
  // nothing. An empty stage filters as little as none. "999" matches both the phone "+265 0999 1"
  // and the number 99912.
  for (const auto& [stage, filters, count] : cases) {
    SCOPED_TRACE(stage.value_or("no stage") + " / " + filters.search + " / " + filters.tag);
    const auto whole = CrmRowsPage::ofLeads(runUntilComplete(crm->listLeads(1, 20, stage, filters)));
    const auto rows = runUntilComplete(crm->listLeadRows(1, 20, stage, filters));
    EXPECT_EQ(rows.rows, whole.rows);
    EXPECT_EQ(rows.total, whole.total);
    // The fixed count keeps the comparison from passing when both lists are wrong in the same way,
    // for instance both empty.
    EXPECT_EQ(rows.rows.size(), count);
  }

  // The payload is valid JSON but an array. Both ways of listing must fail with the same message
  // instead of skipping the lead.
  app.sql("UPDATE crm_leads SET payload_json = '[1]' WHERE server_id = 2");
  std::string failures[2];
  try {
    runUntilComplete(crm->listLeads(1, 20));
  } catch (const std::exception& e) {
    failures[0] = e.what();
  }
  try {
    runUntilComplete(crm->listLeadRows(1, 20));
  } catch (const std::exception& e) {
    failures[1] = e.what();
  }
  EXPECT_THAT(failures[0], ::testing::HasSubstr("has a payload that is no object"));
  EXPECT_EQ(failures[1], failures[0]);
}

TEST_F(OfflineCrm, WritesGoToTheLocalStore) {
  const auto created = runUntilComplete(crm->createLead({{"name", "Ama"}}));
  ASSERT_TRUE(created["id"].is_string());
  // Until the server has given an id, the lead goes by its local one, 36 characters long like a
  // UUID in text form.
  EXPECT_EQ(created["id"], created["local_id"]);
  EXPECT_EQ(created["id"].get<std::string>().size(), 36u);
  EXPECT_EQ(created["stage"], "new");
  EXPECT_EQ(created["priority"], "normal");
  EXPECT_EQ(created["sync_status"], "pending");

  const auto synced = pulled({{"id", 41}, {"name", "Kofi"}});
  // An update turns a synced lead into "modified", which marks it as having changes to send.
  EXPECT_EQ(runUntilComplete(crm->updateLead(CrmLeadRef::server(41), {{"stage", "quoted"}}))["sync_status"],
            "modified");
  pulled({{"id", 42}, {"name", "Esi"}});
  // Set by hand, to show that an update leaves "conflict" standing and does not turn it into
  // "modified".
  app.sql("UPDATE crm_leads SET sync_status = 'conflict' WHERE server_id = 42");
  EXPECT_EQ(runUntilComplete(crm->updateLead(CrmLeadRef::server(42), {{"notes", "x"}}))["sync_status"], "conflict");
  // The ref was made from the copy read before the update, yet it finds the new stage: it names
  // the lead and carries none of its data.
  EXPECT_EQ(runUntilComplete(crm->getLead(CrmLeadRef::of(synced)))["stage"], "quoted");

  EXPECT_EQ(failureOf(crm->getLead(CrmLeadRef::server(999))), "Lead not found offline");
  EXPECT_EQ(failureOf(crm->updateLead(CrmLeadRef::local("nope"), {{"name", "X"}})), "Lead not found locally");
  // The sign-in check accounts for every request made, so none of these reads and writes went to
  // the server.
  EXPECT_EQ(app.server.requests().size(), app.requestsTo("GET", "/auth/me"));
}

TEST_F(OfflineCrm, AnActivityForALeadTheStoreLacksIsRefused) {
  EXPECT_EQ(failureOf(crm->createLeadActivity(CrmLeadRef::server(77), {{"summary", "Called"}})),
            "Lead not found offline");
  // The refusal leaves no activity row behind that would belong to no lead.
  EXPECT_TRUE(app.sql("SELECT id FROM crm_activities").empty());
  const auto lead = runUntilComplete(crm->createLead({{"name", "Ama"}}));
  const auto activity = runUntilComplete(crm->createLeadActivity(CrmLeadRef::of(lead), {{"summary", "Called"}}));
  EXPECT_EQ(activity["sync_status"], "pending");
  const auto rows = app.sql("SELECT lead_local_id FROM crm_activities");
  ASSERT_EQ(rows.size(), 1u);
  // The activity is tied to the lead's local id, which exists before any server id does.
  EXPECT_EQ(rows[0]["lead_local_id"], lead["local_id"]);
}

TEST_F(OfflineCrm, OverlappingUpdatesKeepBothChanges) {
  const auto lead = runUntilComplete(crm->createLead({{"name", "A"}}));
  // Both updates are asked for before either is waited on. If each worked from the lead as it was
  // first read, the later write would bring back name "A" or lose the notes.
  auto first = crm->updateLead(CrmLeadRef::of(lead), {{"name", "B"}});
  auto second = crm->updateLead(CrmLeadRef::of(lead), {{"notes", "N"}});
  runUntilComplete(std::move(first));
  const auto last = runUntilComplete(std::move(second));
  EXPECT_EQ(last["name"], "B");
  EXPECT_EQ(last["notes"], "N");
  const auto row = app.sql("SELECT name, notes, local_version FROM crm_leads");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0]["name"], "B");
  EXPECT_EQ(row[0]["notes"], "N");
  // Creation gives version 1 and each of the two updates adds one, so neither was skipped or
  // merged away.
  EXPECT_EQ(row[0]["local_version"], 3);
}

TEST_F(OfflineCrm, OnlineOnlyMethodsFailWithTheNetworkError) {
  pulled({{"id", 5}, {"name", "Ama"}});
  // One failure for each of the two calls below.
  app.server.failNext(2, 0);
  EXPECT_ANY_THROW(runUntilComplete(crm->bulkUpdateLeads({{"ids", {5}}, {"delete", true}})));
  EXPECT_ANY_THROW(runUntilComplete(crm->deleteLead(5)));
  // Deletes are not queued for later: when the server cannot be reached the call throws, and the
  // local lead stays.
  EXPECT_EQ(app.sql("SELECT id FROM crm_leads").size(), 1u);
}

TEST_F(OfflineCrm, ALeadDeletedOnlineLeavesTheLocalStore) {
  app.network().current = LinkKind::wifi;
  backend->addLead({{"id", 5}, {"name", "Ama"}});
  backend->addLead({{"id", 6}, {"name", "Kofi"}});
  pulled(backend->leads[5]);
  pulled(backend->leads[6]);
  // Gives both leads unsent changes, which a sync would otherwise push to the server.
  app.sql("UPDATE crm_leads SET sync_status = 'modified'");
  runUntilComplete(crm->deleteLead(5));
  runUntilComplete(crm->bulkUpdateLeads({{"ids", {6}}, {"delete", true}}));
  EXPECT_TRUE(app.sql("SELECT id FROM crm_leads").empty());
  syncPass();
  // With the local rows gone, the pass has nothing to send for the deleted leads. The counts
  // cannot be negative, so a sum of 0 means none for either.
  EXPECT_EQ(app.requestsTo("PUT", "/crm/leads/5") + app.requestsTo("PUT", "/crm/leads/6"), 0u);
}

TEST(OfflineCrmWithoutDatabase, WritersFailAndTheListIsEmpty) {
  // Started without the local database that the fixture asks for.
  testsupport::AppHarness app("farmer");
  app.network().current = LinkKind::none;
  auto crm = app.container().read(crmServiceProvider);
  const std::string unavailable = "Offline CRM not available on web";
  EXPECT_EQ(failureOf(crm->createLead({{"name", "Ama"}})), unavailable);
  EXPECT_EQ(failureOf(crm->updateLead(CrmLeadRef::server(1), {{"name", "B"}})), unavailable);
  EXPECT_EQ(failureOf(crm->createLeadActivity(CrmLeadRef::server(1), {{"summary", "S"}})), unavailable);
  // Reading fails with the same message as for an unknown lead, and listing gives an empty page;
  // only the writers say that the store is unavailable.
  EXPECT_EQ(failureOf(crm->getLead(CrmLeadRef::server(1))), "Lead not found offline");
  EXPECT_TRUE(runUntilComplete(crm->listLeads(1, 20))["items"].empty());
}

TEST_F(OfflineCrm, ALeadMadeOfflineReachesTheServerOnceWithItsActivity) {
  const auto lead = runUntilComplete(crm->createLead({{"name", "Ama"}}));
  runUntilComplete(crm->updateLead(CrmLeadRef::of(lead), {{"name", "Ama Mensah"}}));
  runUntilComplete(crm->createLeadActivity(CrmLeadRef::of(lead), {{"summary", "Called"}}));
  // Until the sync gives it an id, the lead stays local even online.
  app.network().current = LinkKind::wifi;
  EXPECT_EQ(runUntilComplete(crm->getLead(CrmLeadRef::of(lead)))["name"], "Ama Mensah");
  // The server does not know the local id, so asking it for the lead would be useless even with
  // the link up.
  EXPECT_EQ(app.requestsTo("GET", "/crm/leads/" + lead["id"].get<std::string>()), 0u);

  syncPass();
  const auto posts = app.sent("POST", "/crm/leads");
  // Creation and the later rename go out as one POST that already has the final name.
  ASSERT_EQ(posts.size(), 1u);
  const auto body = posts[0].json();
  EXPECT_EQ(body["name"], "Ama Mensah");
  // These keys belong to the local store and are kept out of what the server receives.
  for (const char* key : {"id", "local_id", "sync_status"}) EXPECT_FALSE(body.contains(key)) << key;
  ASSERT_EQ(backend->leads.size(), 1u);
  const auto serverId = backend->leads.begin()->first;
  // The activity's path holds the server id, so it can be sent only after the lead's POST has been
  // answered.
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/" + std::to_string(serverId) + "/activities"), 1u);
  std::size_t puts = 0;
  for (const auto& request : app.server.requests()) puts += request.method == "PUT" ? 1 : 0;
  EXPECT_EQ(puts, 0u);

  // Clears the log so that the second pass is judged alone: with everything already sent, it may
  // only read.
  app.server.clearRequests();
  syncPass();
  for (const auto& request : app.server.requests()) EXPECT_EQ(request.method, "GET") << request.path;

  // Now the local ref goes by the server id.
  runUntilComplete(crm->getLead(CrmLeadRef::of(lead)));
  // The service looks up the server id that the sync stored for it and asks the server by that.
  EXPECT_EQ(app.requestsTo("GET", "/crm/leads/" + std::to_string(serverId)), 1u);
}

}  // namespace
}  // namespace hub::crm
