/*
 * Calls KnowledgeService directly, without any page, against the in-memory backend on the
 * harness's server. runUntilComplete drives each call to its end and hands back its result or
 * throws its failure, so the request is already recorded when the next line looks at it. The tests
 * compare what the service returns with what it sent: the path, the query and the body. The last
 * one goes through the backend's refusals, which must reach the caller as exceptions.
 */
#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "features/knowledge/data/knowledge_service.h"
#include "tests/knowledge/knowledge_fixture.h"

namespace hub::knowledge {
namespace {

using engine::runUntilComplete;
using nlohmann::json;

struct KnowledgeServiceTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  testsupport::KnowledgeBackend backend;
  // Read from the app's own container in SetUp, after the backend is served, so its calls go to
  // the fake server.
  std::shared_ptr<KnowledgeService> service;
  void SetUp() override {
    backend.serve(app);
    service = app.container().read(knowledgeServiceProvider);
  }
};

TEST_F(KnowledgeServiceTest, TheListSendsItsPageAndFiltersAndDiscoverNeverSendsTheSearch) {
  // Page 2 holds what is left after the first 20, so 5 of 25. The question "Solved" does not match
  // the search and leaves the total at 25.
  for (int i = 1; i <= 25; ++i) backend.addQuestion(i, "Eggs " + std::to_string(i), {{"category", "housing"}});
  backend.addQuestion(40, "Solved", {{"status", "resolved"}});

  const auto second = runUntilComplete(service->listQuestions({.page = 2, .category = "housing", .search = "Eggs"}));
  EXPECT_EQ(second.total, 25);
  EXPECT_EQ(second.items.size(), 5u);
  EXPECT_EQ(second.pageCount(), 2);
  auto sent = app.server.requestsTo("GET", "/api/v1/knowledge/requests").back();
  // Compared as a list of pairs, so the order of the parameters is checked too. The page size is
  // sent although the caller did not set it.
  EXPECT_EQ(sent.queryParams, (std::vector<std::pair<std::string, std::string>>{
                                  {"page", "2"}, {"page_size", "20"}, {"category", "housing"}, {"search", "Eggs"}}));

  // The search is given but must not be sent: "Solved" does not contain "Eggs", and it is still
  // the one question returned.
  const auto discovered = runUntilComplete(service->listQuestions({.search = "Eggs", .discover = true}));
  ASSERT_EQ(discovered.items.size(), 1u);
  EXPECT_EQ(discovered.items[0].title, "Solved");
  sent = app.server.requestsTo("GET", "/api/v1/knowledge/discover").back();
  EXPECT_FALSE(sent.queryParam("search"));

  // An empty search counts as none, and its key is left out instead of being sent with an empty
  // value.
  runUntilComplete(service->listQuestions({.search = ""}));
  EXPECT_FALSE(app.server.requestsTo("GET", "/api/v1/knowledge/requests").back().queryParam("search"));
}

// The list must be an object whose items are objects, so an array and the items 1 and 2 both
// throw. An empty object is accepted as an empty page with a total of 0.
TEST_F(KnowledgeServiceTest, AnswersOfTheWrongShapeFail) {
  app.server.onJson("GET", "/api/v1/knowledge/requests", json::array());
  EXPECT_THROW(runUntilComplete(service->listQuestions({})), std::runtime_error);
  app.server.onJson("GET", "/api/v1/knowledge/requests", {{"items", {1, 2}}});
  EXPECT_THROW(runUntilComplete(service->listQuestions({})), std::runtime_error);
  app.server.onJson("GET", "/api/v1/knowledge/requests", json::object());
  const auto empty = runUntilComplete(service->listQuestions({}));
  EXPECT_TRUE(empty.items.empty());
  EXPECT_EQ(empty.total, 0);
  // For responses it is the other way round: an object wrapping them in "items" is refused.
  app.server.onJson("GET", "/api/v1/knowledge/requests/3/responses", {{"items", json::array()}});
  EXPECT_THROW(runUntilComplete(service->getResponses(3)), std::runtime_error);
}

TEST_F(KnowledgeServiceTest, TheDetailReadsTheQuestionItsResponsesAndItsRelated) {
  backend.addQuestion(3, "Why?");
  backend.responses[3] = {{{"id", 31}, {"action_taken", "Moved them"}, {"is_accepted", true}}};
  backend.related[3] = {{{"id", 4}, {"title", "Also why"}, {"response_count", 2}}};
  EXPECT_EQ(runUntilComplete(service->getQuestion(3)).title, "Why?");
  const auto responses = runUntilComplete(service->getResponses(3));
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_TRUE(responses[0].isAccepted);
  const auto related = runUntilComplete(service->getRelated(3));
  ASSERT_EQ(related.size(), 1u);
  EXPECT_EQ(related[0].responseCount, 2);
}

TEST_F(KnowledgeServiceTest, WritesSendTheirBodiesInOrder) {
  backend.addQuestion(3, "Why?", {{"author_id", 99}});
  backend.responses[3] = {{{"id", 31}}};
  // The texts are trimmed, and a blank duration is sent as null with its key kept, unlike a
  // question's empty fields, which are left out. The body is compared as text, so the order of
  // keys counts.
  runUntilComplete(service->respond(3, " Gave water ", "   ", " Better "));
  EXPECT_EQ(app.server.requestsTo("POST", "/api/v1/knowledge/requests/3/responses").back().body,
            R"({"action_taken":"Gave water","duration":null,"observed_outcome":"Better"})");
  runUntilComplete(service->respond(3, "Gave water", " 3 days ", "Better"));
  EXPECT_EQ(app.server.requestsTo("POST", "/api/v1/knowledge/requests/3/responses").back().json()["duration"],
            "3 days");

  runUntilComplete(service->report(ReportTarget::response, 31, "safety_concern"));
  EXPECT_EQ(app.server.requestsTo("POST", "/api/v1/knowledge/flags").back().body,
            R"({"target_type":"response","target_id":31,"reason":"safety_concern"})");
  runUntilComplete(service->rateResponse(31, false));
  // Compared as parsed JSON, so spacing does not matter, but an extra key would fail.
  EXPECT_EQ(app.server.requestsTo("POST", "/api/v1/knowledge/responses/31/rate").back().json(),
            (json{{"helpful", false}}));

  runUntilComplete(service->askQuestion(
      questionPayload({.category = "general", .title = "Hello there", .problemDescription = "Long enough"})));
  EXPECT_EQ(app.server.requestsTo("POST", "/api/v1/knowledge/requests").back().body,
            R"({"category":"general","title":"Hello there","problem_description":"Long enough"})");
}

// The viewer starts as user 1 with the role "farmer". The refusals are, in order: hiding without
// being an admin, even one's own question; deleting another's question; accepting on another's
// question; and responding to a closed one.
TEST_F(KnowledgeServiceTest, RefusedWritesRaise) {
  backend.addQuestion(3, "Mine");
  backend.addQuestion(5, "Theirs", {{"author_id", 99}, {"status", "closed"}});
  backend.responses[5] = {{{"id", 51}}};
  EXPECT_THROW(runUntilComplete(service->hideQuestion(3)), std::exception);
  EXPECT_THROW(runUntilComplete(service->deleteQuestion(5)), std::exception);
  EXPECT_THROW(runUntilComplete(service->acceptResponse(51)), std::exception);
  EXPECT_THROW(runUntilComplete(service->respond(5, "Something long", "", "Outcome")), std::exception);
  // Deleting one's own question is allowed, and question 5 remains for the admin's part.
  runUntilComplete(service->deleteQuestion(3));
  EXPECT_EQ(backend.questions.size(), 1u);
  // The backend is already serving, so the role has to be looked up with each request for this
  // change to count. As admin the same viewer may hide and delete question 5, both refused or
  // impossible before.
  backend.viewerRole = "admin";
  runUntilComplete(service->hideQuestion(5));
  runUntilComplete(service->deleteQuestion(5));
  EXPECT_TRUE(backend.questions.empty());
}

}  // namespace
}  // namespace hub::knowledge
