#include <gtest/gtest.h>

#include <functional>

#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "engine/async/main_loop.h"
#include "engine/testing/finder.h"
#include "features/knowledge/presentation/providers/ask_farms_provider.h"
#include "tests/knowledge/knowledge_fixture.h"

namespace hub::knowledge {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;

// The ask form over the knowledge back end, with a store of its own so that
// a question kept on the device can be looked at and synced.
struct AskApp {
  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  testsupport::KnowledgeBackend backend;
  // `before` runs ahead of the page, for a store or a link of the test's own.
  explicit AskApp(const std::function<void(testsupport::AppHarness&)>& before = {}) {
    backend.serve(app);
    if (before) before(app);
    app.go("/knowledge");
    app.settle();
    app.go("/knowledge/ask");
    // The farms are read from the device first: wait for them, so that the
    // picker is there or known to be absent.
    app.waitUntil([&] { return app.container().read(askFarmsProvider).hasValue(); });
    app.settle();
  }
  void fill(const std::string& title = "Hens stopped laying",
            const std::string& description = "Since Monday the flock lays half as many eggs") {
    app.tester.tap(byText("Egg Production"));
    app.tester.enterText(byFieldLabel("Title *"), title);
    app.tester.enterText(byFieldLabel("Problem Description *"), description);
    app.settle();
  }
  std::size_t posts() { return app.server.requestsTo("POST", "/api/v1/knowledge/requests").size(); }
  std::size_t keptRows() { return app.sql("SELECT id FROM knowledge_requests").size(); }
  void syncPass() {
    auto sync = app.container().read(offline::syncServiceProvider);
    engine::runUntilComplete(sync->syncAll(offline::SyncScope::full));
  }
};

TEST(KnowledgeAsk, AnIncompleteFormSaysWhatIsMissingAndSendsNothing) {
  AskApp ask;
  ask.app.tester.enterText(byFieldLabel("Title *"), "  Hen ");
  ask.app.tester.enterText(byFieldLabel("Problem Description *"), "Too short");
  ask.app.tester.tap(byText("Post Question"));
  ask.app.settle();
  ask.app.tester.expectText("Please select a category");
  ask.app.tester.expectText("Title must be at least 5 characters");
  ask.app.tester.expectText("Please describe the problem (min 10 chars)");
  EXPECT_EQ(ask.posts(), 0u);
  EXPECT_EQ(ask.keptRows(), 0u);
}

// The limits count the trimmed text: a title needs 5 characters, a
// description 10. No category is chosen, so nothing can be sent either way.
TEST(KnowledgeAsk, TheLengthLimitsCountTheTrimmedText) {
  struct Case {
    const char* title;
    const char* description;
    bool titleFails;
    bool descriptionFails;
  };
  const Case cases[] = {
      {"   Hens   ", "  123456789  ", true, true},
      {"   Flock   ", "  1234567890  ", false, false},
      {"Hen s", "12345 6789", false, false},  // inner blanks count
      {"     ", "          ", true, true},
  };
  AskApp ask;
  for (const auto& c : cases) {
    ask.app.tester.enterText(byFieldLabel("Title *"), c.title);
    ask.app.tester.enterText(byFieldLabel("Problem Description *"), c.description);
    ask.app.tester.tap(byText("Post Question"));
    ask.app.settle();
    EXPECT_EQ(ask.app.tester.exists(byText("Title must be at least 5 characters")), c.titleFails) << c.title;
    EXPECT_EQ(ask.app.tester.exists(byText("Please describe the problem (min 10 chars)")), c.descriptionFails)
        << c.description;
  }
  EXPECT_EQ(ask.posts(), 0u);
  EXPECT_EQ(ask.keptRows(), 0u);
}

TEST(KnowledgeAsk, AHealthCategoryWarnsThatAnswersAreNoVeterinaryAdvice) {
  AskApp ask;
  EXPECT_FALSE(ask.app.tester.exists(engine::byTextContaining("consult a qualified veterinarian")));
  ask.app.tester.tap(byText("Bird Health"));
  ask.app.settle();
  EXPECT_TRUE(ask.app.tester.exists(engine::byTextContaining("consult a qualified veterinarian")));
  ask.app.tester.tap(byText("Housing"));
  ask.app.settle();
  EXPECT_FALSE(ask.app.tester.exists(engine::byTextContaining("consult a qualified veterinarian")));
}

// Offline, the picker offers the device's farms that the server knows; a
// farm made on this device and not yet synced has no id to attach. Without
// farms there is no picker and no "farm_id".
TEST(KnowledgeAsk, TheFarmPickerOffersOnlyFarmsWithAServerId) {
  const auto offline = [](testsupport::AppHarness& app) {
    app.network().current = platform::connectivity::LinkKind::none;
  };
  {
    AskApp ask([&](testsupport::AppHarness& app) {
      offline(app);
      app.sql(
          "INSERT INTO farms (id, server_id, name, status, sync_status, created_at, updated_at, owner_user_id) "
          "VALUES ('a', 4, 'Hilltop', 'active', 'synced', 1, 30, 1), "
          "('b', NULL, 'Offline farm', 'active', 'pending', 1, 20, 1)");
    });
    ask.fill();
    ask.app.tester.tap(byFieldLabel("Attach Farm Context (Optional)"));
    ask.app.settle();
    EXPECT_FALSE(ask.app.tester.exists(byText("Offline farm")));
    ask.app.tester.tap(byText("Hilltop").last());
    ask.app.settle();
    ask.app.tester.tap(byText("Post Question"));
    ask.app.waitFor("Question saved offline — will post when you reconnect");
    const auto rows = ask.app.sql("SELECT payload_json FROM knowledge_requests");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(json::parse(rows[0].value("payload_json", json()).get<std::string>())["farm_id"], 4);
  }
  {
    AskApp ask(offline);
    ask.fill();
    EXPECT_FALSE(ask.app.tester.exists(byFieldLabel("Attach Farm Context (Optional)")));
    ask.app.tester.tap(byText("Post Question"));
    ask.app.waitFor("Question saved offline — will post when you reconnect");
    const auto rows = ask.app.sql("SELECT payload_json FROM knowledge_requests");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(json::parse(rows[0].value("payload_json", json()).get<std::string>()).contains("farm_id"));
  }
}

// A double press posts once; the body holds the trimmed texts and leaves the
// optional ones out when empty.
TEST(KnowledgeAsk, OnlineAQuestionIsPostedOnceAndThePageCloses) {
  AskApp ask;
  ask.fill("  Hens stopped laying  ");
  ask.app.tester.tapTwice(byText("Post Question"));
  ask.app.waitFor("Question posted successfully!");
  ASSERT_EQ(ask.posts(), 1u);
  const json body = ask.app.server.requestsTo("POST", "/api/v1/knowledge/requests")[0].json();
  EXPECT_EQ(body, json({{"category", "egg_production"},
                        {"title", "Hens stopped laying"},
                        {"problem_description", "Since Monday the flock lays half as many eggs"}}));
  EXPECT_FALSE(ask.app.tester.exists(byText("Post Question")));
  EXPECT_EQ(ask.keptRows(), 0u);
}

TEST(KnowledgeAsk, OfflineTheQuestionWaitsOnTheDeviceAndTheSyncPostsIt) {
  AskApp ask;
  ask.app.network().current = platform::connectivity::LinkKind::none;
  ask.fill();
  ask.app.tester.tap(byText("Post Question"));
  ask.app.waitFor("Question saved offline — will post when you reconnect");
  EXPECT_EQ(ask.posts(), 0u);
  EXPECT_EQ(ask.keptRows(), 1u);
  ask.app.network().current = platform::connectivity::LinkKind::wifi;
  ask.syncPass();
  EXPECT_EQ(ask.posts(), 1u);
  EXPECT_EQ(ask.backend.questions.size(), 1u);
}

// A server failure keeps the question for the sync; a refusal keeps the form
// as typed and stores nothing.
TEST(KnowledgeAsk, AServerFailureQueuesTheQuestionAndARefusalKeepsTheForm) {
  {
    AskApp ask;
    ask.fill();
    ask.app.server.on("POST", "/api/v1/knowledge/requests",
                      [](const testsupport::RecordedRequest&) { return testsupport::Reply::withStatus(503); });
    ask.app.tester.tap(byText("Post Question"));
    ask.app.waitFor("Could not reach server — question queued for sync");
    EXPECT_EQ(ask.keptRows(), 1u);
  }
  {
    AskApp ask;
    ask.fill();
    ask.app.server.on("POST", "/api/v1/knowledge/requests", [](const testsupport::RecordedRequest&) {
      return testsupport::Reply::json({{"detail", "Title too vague"}}, 422);
    });
    ask.app.tester.tap(byText("Post Question"));
    ask.app.waitFor("Error: Title too vague");
    EXPECT_EQ(ask.keptRows(), 0u);
    EXPECT_TRUE(ask.app.tester.exists(byText("Post Question")));
    EXPECT_EQ(ask.app.tester.fieldText(byFieldLabel("Title *")), "Hens stopped laying");
  }
}

// The server stored the question but its answer was lost: the sync finds it
// there instead of posting it a second time.
TEST(KnowledgeAsk, ALostAnswerDoesNotPostTheQuestionTwice) {
  AskApp ask;
  ask.fill();
  ask.app.server.loseAnswers("POST", "/api/v1/knowledge/requests");
  ask.app.tester.tap(byText("Post Question"));
  ask.app.waitFor("Could not reach server — question queued for sync");
  ASSERT_EQ(ask.backend.questions.size(), 1u);
  EXPECT_EQ(ask.keptRows(), 1u);
  ask.syncPass();
  EXPECT_EQ(ask.posts(), 1u);
  EXPECT_EQ(ask.backend.questions.size(), 1u);
}

}  // namespace
}  // namespace hub::knowledge
