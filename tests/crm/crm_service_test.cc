/*
 * Checks CrmService from both sides against the fake CRM back end: the request each call sends and
 * the value it hands back. Each test builds its own CrmApp, so leads, tags and request counts
 * start afresh. A call is run to its end on the main loop before its request is looked up, which
 * makes the latest request with that method and path the one just sent. Tests of malformed answers
 * replace a route once the app is up, and the caching test goes through the container's providers
 * instead of calling the service.
 */
#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "features/crm/data/crm_service.h"
#include "tests/crm/crm_backend.h"

namespace hub::crm {
namespace {

using engine::runUntilComplete;
using nlohmann::json;
using testsupport::Reply;

// Members initialise in the order they are declared, after the harness base, so the fake back end
// is being served before the service is read from the container. Keep `backend` above `crm`.
struct CrmApp : testsupport::AppHarness {
  CrmApp() : AppHarness("farmer") {}
  std::shared_ptr<testing::CrmBackendState> backend = testing::serveCrm(*this);
  std::shared_ptr<CrmService> crm = container().read(crmServiceProvider);
  testsupport::RecordedRequest last(const std::string& method, const std::string& path) {
    // `this->` is needed because the local variable hides the harness method of the same name.
    auto sent = this->sent(method, path);
    EXPECT_FALSE(sent.empty()) << method << " " << path;
    // A missing request fails the expectation above but does not stop the test, so an empty
    // request is returned rather than calling back() on an empty list.
    return sent.empty() ? testsupport::RecordedRequest{} : sent.back();
  }
};

// Whole query strings are compared, so a filter that was not given must be absent, not sent empty,
// and the parameter order counts too.
TEST(CrmService, QueriesCarryOnlyWhatIsGiven) {
  CrmApp app;
  runUntilComplete(app.crm->listContacts(2));
  EXPECT_EQ(app.last("GET", "/crm/contacts").query, "page=2&page_size=20");
  runUntilComplete(app.crm->listContacts(1, {.search = "ama", .staleDays = 30, .followUpsDue = true}));
  EXPECT_EQ(app.last("GET", "/crm/contacts").query, "page=1&page_size=20&search=ama&stale_days=30&follow_ups_due=true");

  // The page size is 20 when left out, as for the contacts above, and the caller's number
  // otherwise.
  runUntilComplete(app.crm->listLeads(3, 50));
  EXPECT_EQ(app.last("GET", "/crm/leads").query, "page=3&page_size=50");
  // The third argument is the stage; an empty string leaves `stage` out of the query.
  runUntilComplete(
      app.crm->listLeads(1, 20, "", {.search = "a b", .openOnly = true, .tag = "layers", .assignedTo = 4}));
  EXPECT_EQ(app.last("GET", "/crm/leads").query,
            "page=1&page_size=20&search=a%20b&open_only=true&tag=layers&assigned_to=4");
  // Leads put follow_ups_due before stale_days, the reverse of the contacts query above.
  runUntilComplete(app.crm->listLeads(1, 20, "won", {.followUpsDue = true, .staleDays = 14}));
  EXPECT_EQ(app.last("GET", "/crm/leads").query, "page=1&page_size=20&stage=won&follow_ups_due=true&stale_days=14");

  app.backend->addLead({{"id", 5}, {"name", "Ama"}});
  // With an empty stage and no tag the export asks for everything and carries no query at all. The
  // answer comes back as raw bytes, hence the conversion to a string below.
  const auto csv = runUntilComplete(app.crm->exportLeadsCsv("", std::nullopt));
  EXPECT_EQ(app.last("GET", "/crm/leads/export").query, "");
  EXPECT_EQ(std::string(csv.begin(), csv.end()), "id,name\n5,Ama\n");
  runUntilComplete(app.crm->exportLeadsCsv("won", "vip"));
  EXPECT_EQ(app.last("GET", "/crm/leads/export").query, "stage=won&tag=vip");
}

// The steps build on one another: lead 7 is updated, given an activity, converted, merged and
// tagged, and is deleted only at the end. Moving a step can change what the later ones find.
TEST(CrmService, EachMethodSendsItsOneRequest) {
  CrmApp app;
  app.backend->addLead({{"id", 7}, {"name", "Ama"}});
  auto& crm = *app.crm;
  EXPECT_EQ(runUntilComplete(crm.getLead(CrmLeadRef::server(7)))["name"], "Ama");
  EXPECT_EQ(runUntilComplete(crm.updateLead(CrmLeadRef::server(7), {{"stage", "quoted"}}))["stage"], "quoted");
  // The history has an entry because the update just above moved the lead to "quoted".
  EXPECT_EQ(runUntilComplete(crm.getStageHistory(7)).at(0)["to_stage"], "quoted");
  EXPECT_EQ(runUntilComplete(crm.createLead({{"name", "Kofi"}}))["name"], "Kofi");
  EXPECT_EQ(runUntilComplete(crm.createLeadActivity(CrmLeadRef::server(7), {{"summary", "Called"}}))["summary"],
            "Called");
  const auto activities = runUntilComplete(crm.listLeadActivities(7));
  ASSERT_EQ(activities.size(), 1u);
  // The back end hands out the activity's id, so it is read from the list before the update and
  // the delete use it.
  const auto activityId = activities[0]["id"].get<std::int64_t>();
  EXPECT_EQ(runUntilComplete(crm.updateActivity(7, activityId, {{"outcome", "interested"}}))["outcome"], "interested");
  runUntilComplete(crm.deleteActivity(7, activityId));
  EXPECT_EQ(app.requestsTo("DELETE", "/crm/leads/7/activities/" + std::to_string(activityId)), 1u);
  EXPECT_TRUE(runUntilComplete(crm.convertLead(7)).accountingContactId.has_value());
  app.backend->addClient({{"id", 31}, {"name", "Banda"}});
  EXPECT_EQ(runUntilComplete(crm.mergeLead(7, 31))["client_id"], 31);
  EXPECT_EQ(app.last("POST", "/crm/leads/7/merge").json(), (json{{"client_id", 31}}));
  app.backend->orders.insert(88);
  EXPECT_EQ(runUntilComplete(crm.createLeadFromOrder(88))["order_id"], 88);
  runUntilComplete(crm.bulkUpdateLeads({{"ids", {7}}, {"tag_names_add", {"vip"}}}));
  // The tag was sent as a bare name but is stored as a record with a name.
  EXPECT_EQ(app.backend->leads[7]["tags"][0]["name"], "vip");

  EXPECT_EQ(runUntilComplete(crm.createClientActivity(3, {{"summary", "Visit"}}))["summary"], "Visit");
  const auto clientActivityId = runUntilComplete(crm.listClientActivities(3)).at(0)["id"].get<std::int64_t>();
  runUntilComplete(crm.updateClientActivity(3, clientActivityId, {{"summary", "Visited"}}));
  runUntilComplete(crm.deleteClientActivity(3, clientActivityId));
  EXPECT_TRUE(runUntilComplete(crm.listClientActivities(3)).empty());
  EXPECT_EQ(runUntilComplete(crm.getClientChatRoom(3)), 9003);

  EXPECT_EQ(runUntilComplete(crm.listPipelineStages()).size(), 7u);
  EXPECT_EQ(runUntilComplete(crm.updatePipelineStages({{{"stage_key", "new"}}})).size(), 1u);
  // The stages travel under a "stages" key, not as a bare array.
  EXPECT_EQ(app.last("PUT", "/crm/pipeline-stages").json(), (json{{"stages", {{{"stage_key", "new"}}}}}));
  const auto tagId = runUntilComplete(crm.createTag("layers"))["id"].get<std::int64_t>();
  EXPECT_EQ(runUntilComplete(crm.renameTag(tagId, "broilers"))["name"], "broilers");
  EXPECT_EQ(runUntilComplete(crm.listTags()).at(0)["name"], "broilers");
  runUntilComplete(crm.deleteTag(tagId));
  EXPECT_TRUE(runUntilComplete(crm.listTags()).empty());
  EXPECT_TRUE(runUntilComplete(crm.getDuplicates()).contains("groups"));
  EXPECT_TRUE(runUntilComplete(crm.getSummary()).contains("pipeline_open_count"));
  EXPECT_TRUE(runUntilComplete(crm.getAnalytics()).is_object());
  EXPECT_FALSE(runUntilComplete(crm.exportAnalyticsCsv()).empty());
  EXPECT_TRUE(runUntilComplete(crm.previewBroadcast({{"message", "Hi"}})).contains("recipient_count"));
  EXPECT_TRUE(runUntilComplete(crm.sendBroadcast({{"message", "Hi"}})).contains("sent"));
  // Confirming needs the token that the preview answered with, so the two calls must run in this
  // order.
  const auto token = runUntilComplete(crm.previewImport("name\nAma\n"))["preview_token"].get<std::string>();
  EXPECT_EQ(runUntilComplete(crm.confirmImport(token, {json{{"name", "Ama"}}}))["created"], 1);
  // The row passed to confirmImport does not appear in the body; the token is all that is sent.
  EXPECT_EQ(app.last("POST", "/crm/leads/import/confirm").json(), (json{{"preview_token", token}}));

  runUntilComplete(crm.deleteLead(7));
  EXPECT_FALSE(app.backend->leads.count(7));
  // Asking for a lead that is gone throws ApiRequestError instead of returning an empty record.
  EXPECT_THROW(runUntilComplete(crm.getLead(CrmLeadRef::server(7))), ApiRequestError);
}

TEST(CrmService, AnswersOfTheWrongShapeThrow) {
  CrmApp app;
  // A lead wrapped in an array is refused even though the record inside would do.
  app.server.onJson("GET", "/api/v1/crm/leads/:id", json::array({{{"id", 1}}}));
  EXPECT_ANY_THROW(runUntilComplete(app.crm->getLead(CrmLeadRef::server(1))));
  app.server.onJson("GET", "/api/v1/crm/tags", {{"items", json::array()}});
  EXPECT_ANY_THROW(runUntilComplete(app.crm->listTags()));
  // One entry that is not an object fails the whole list; the good record before it is not
  // returned alone.
  app.server.onJson("GET", "/api/v1/crm/pipeline-stages", json::array({{{"stage_key", "new"}}, "won"}));
  EXPECT_ANY_THROW(runUntilComplete(app.crm->listPipelineStages()));
  // The exception to this test's name: an answer without a room means the client has none, which
  // is a valid result.
  app.server.onJson("GET", "/api/v1/crm/clients/:id/chat-room", json::object());
  EXPECT_EQ(runUntilComplete(app.crm->getClientChatRoom(4)), std::nullopt);
}

TEST(CrmService, PreviewImportSendsTheTextAsTheOnePartFile) {
  CrmApp app;
  runUntilComplete(app.crm->previewImport("name\nAma\n"));
  const auto request = app.last("POST", "/crm/leads/import/preview");
  const auto type = request.headers.get("Content-Type").value_or("");
  ASSERT_NE(type.find("multipart/form-data; boundary="), std::string::npos) << type;
  // The header gives the bare boundary, and 9 is the length of "boundary=". In the body each
  // delimiter has two more dashes in front.
  const std::string boundary = "--" + type.substr(type.find("boundary=") + 9);
  const auto& body = request.body;
  const auto first = body.find(boundary);
  ASSERT_EQ(first, 0u);
  const auto second = body.find(boundary, first + boundary.size());
  ASSERT_NE(second, std::string::npos);
  // The second delimiter is already the closing one, with "--" after it, so the body holds exactly
  // one part.
  EXPECT_EQ(body.substr(second), boundary + "--\r\n");
  const std::string part = body.substr(boundary.size(), second - boundary.size());
  EXPECT_NE(part.find("name=\"file\""), std::string::npos) << part;
  const auto data = part.find("\r\n\r\n");
  ASSERT_NE(data, std::string::npos);
  // The content starts after the blank line, 4 characters past its start. The final "\r\n" belongs
  // to the delimiter that follows, not to the file, so the text itself arrives unchanged.
  EXPECT_EQ(part.substr(data + 4), "name\nAma\n\r\n");
}

TEST(CrmService, StagesAndTagsAreFetchedOnceUntilInvalidated) {
  CrmApp app;
  app.backend->tags.push_back({{"id", 1}, {"name", "vip"}});
  auto& container = app.container();
  // The first read starts the fetch and later ones poll it, so many reads here still have to add
  // up to one request.
  engine::iterateUntil([&] { return container.read(crmTagsProvider).hasValue(); }, std::chrono::seconds(5));
  engine::iterateUntil([&] { return container.read(crmPipelineStagesProvider).hasValue(); }, std::chrono::seconds(5));
  EXPECT_EQ(container.read(crmTagsProvider).requireValue().at(0).name, "vip");
  EXPECT_EQ(container.read(crmPipelineStagesProvider).requireValue().size(), 7u);
  container.read(crmTagsProvider);
  EXPECT_EQ(app.requestsTo("GET", "/crm/tags"), 1u);
  // Invalidating the tags makes the next read ask again, while the stages keep their single
  // request.
  container.invalidate(crmTagsProvider);
  container.read(crmTagsProvider);
  app.waitForRequests("GET", "/crm/tags", 2);
  EXPECT_EQ(app.requestsTo("GET", "/crm/pipeline-stages"), 1u);
}

}  // namespace
}  // namespace hub::crm
