// The quick log and the morning briefing of one farm against the engagement
// back end: what the batch carries, the checks of the egg counts, a save that
// goes once and is said when it fails, loads that fail with a retry, and a
// briefing asked only on opening and on retry.

#include <gtest/gtest.h>

#include <atomic>

#include "engagement_fixture.h"
#include "features/engagement/presentation/pages/quick_log_page.h"

namespace hub::engagement {
namespace {

using namespace engine;
using nlohmann::json;
using testing::EngagementBackend;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Runs the quick log and the morning briefing of farm 4 from opening to saving. The quick log
// tests share a fixture that holds the app, its back end and a template of two groups; a test
// changes the template or the server's handlers before opening the page, which loads it. Saving
// posts one batch, then confirms, closes the page and sends an analytics event. Held, dropped and
// failed answers show what happens when that path is disturbed. The path constant has no /api/v1
// prefix: request counts take it as it is, while server handlers need the prefix added.
constexpr const char* kBatch = "/farmers/farms/4/daily-logs/batch";

// Group 21 has every figure, while group 22 has no feed quantity, so that the batch shows how a
// missing value is sent. The back end is built from the app and must therefore be declared after
// it, since members are constructed in order of declaration.
class QuickLogTest : public ::testing::Test {
 protected:
  QuickLogTest() {
    backend.quickLogs[4] = {
        {"log_date", "2026-12-17"},
        {"entries",
         {{{"group_id", 21}, {"eggs_collected", 14}, {"feed_quantity", 2.5}, {"mortality_count", 0}},
          {{"group_id", 22}, {"eggs_collected", 9}, {"mortality_count", 1}}}}};
  }

  // The quick log pushed over the home page, so that its close leads back.
  void open() {
    app.go("/home");
    // The push is detached because the test carries on while the pushed page is still open.
    detach(app.router().pushAny("/farms/4/quick-log"));
    app.waitForText("Log today (quick)");
  }
  // Fields follow the order of the template's entries: index 0 is group 21, index 1 is group 22.
  Finder eggs(int index) { return byFieldLabel("Eggs").at(index); }

  testsupport::AppHarness app{"farmer"};
  EngagementBackend backend{app};
};

TEST_F(QuickLogTest, EntriesGoInOrderWithTheirValuesAsReceivedAndAnEmptiedFieldAsZero) {
  open();
  EXPECT_EQ(app.tester.fieldText(eggs(0)), "14");
  app.tester.enterText(eggs(1), "");
  app.tester.tap(byText("Save today's log"));
  app.waitForText(kQuickLogSaved);
  ASSERT_EQ(app.requestsTo("POST", kBatch), 1u);
  // The raw text is compared, not parsed JSON, so the order of keys and entries counts as well.
  // The emptied count becomes 0, while the feed quantity that was never received stays null.
  EXPECT_EQ(app.sent("POST", kBatch)[0].body,
            R"({"log_date":"2026-12-17","entries":[)"
            R"({"group_id":21,"eggs_collected":14,"feed_quantity":2.5,"mortality_count":0},)"
            R"({"group_id":22,"eggs_collected":0,"feed_quantity":null,"mortality_count":1}]})");
  EXPECT_EQ(app.router().location(), "/home");  // the screen closed
}

TEST_F(QuickLogTest, ATemplateWithoutEntriesPostsAnEmptyList) {
  // The entries key is left out altogether, not given as an empty list; the batch must still carry
  // the list.
  backend.quickLogs[4] = {{"log_date", "2026-12-17"}};
  open();
  EXPECT_FALSE(app.tester.exists(byFieldLabel("Eggs")));
  app.tester.expectText("Pre-filled from yesterday. Adjust if needed, then save.");
  app.tester.tap(byText("Save today's log"));
  app.waitForText(kQuickLogSaved);
  EXPECT_EQ(backend.batches[4], std::vector<json>{json::parse(R"({"log_date":"2026-12-17","entries":[]})")});
}

TEST_F(QuickLogTest, EggCountsThatAreNoWholeNumberOfZeroOrMoreAreRefused) {
  open();
  // One input for each way to fail: trailing letters, a negative number and a fraction.
  for (const char* typed : {"12a", "-3", "1.5"}) {
    app.tester.enterText(eggs(0), typed);
    app.tester.tap(byText("Save today's log"));
    app.settle();
    EXPECT_EQ(app.tester.errorTextOf(eggs(0)), std::optional<std::string>("Enter a whole number of 0 or more"))
        << typed;
    // The error belongs to the field that caused it; the valid 9 beside it is not marked.
    EXPECT_EQ(app.tester.errorTextOf(eggs(1)), std::nullopt) << typed;
  }
  EXPECT_EQ(app.requestsTo("POST", kBatch), 0u);
}

TEST_F(QuickLogTest, ADoubleClickPostsOneBatchThenTheEvent) {
  bool answer = false;
  app.server.on("POST", std::string("/api/v1") + kBatch, [&](const RecordedRequest&) {
    // The answer waits for the flag, which keeps the page busy while the further tap is made.
    return Reply::json({{"created", 2}}, 201).until([&] { return answer; });
  });
  open();
  app.tester.tapTwice(byText("Save today's log"));
  app.waitForRequests("POST", kBatch);
  EXPECT_TRUE(app.tester.isBusy(byText("Save today's log")));
  // This third press comes while the button is busy and must be ignored, like the second half of
  // the double click.
  app.tester.tap(byText("Save today's log"));
  answer = true;
  app.waitForText(kQuickLogSaved);
  // The event follows the confirmation and is not part of the save, so it needs a wait of its own
  // before it is counted.
  app.waitForRequests("POST", "/engagement/analytics/track");
  EXPECT_EQ(app.requestsTo("POST", kBatch), 1u);
  ASSERT_EQ(backend.events.size(), 1u);
  EXPECT_EQ(backend.events[0], json::parse(R"({"event_name":"log_completed","metadata":{"farm_id":4}})"));
}

TEST_F(QuickLogTest, ABatchWhoseAnswerIsLostIsFoundNotPostedAgain) {
  // The batch reaches the back end but its answer does not come back. The page then reads the
  // daily logs, finds the batch there and reports success without a second POST.
  app.server.loseAnswers("POST", std::string("/api/v1") + kBatch);
  open();
  app.tester.tap(byText("Save today's log"));
  app.waitForText(kQuickLogSaved);
  EXPECT_EQ(backend.batches[4].size(), 1u);
  EXPECT_EQ(app.requestsTo("POST", kBatch), 1u);
  // An absent header is turned into an empty text, so a missing key and an empty one both fail
  // here.
  EXPECT_FALSE(app.sent("POST", kBatch)[0].headers.get("Idempotency-Key").value_or("").empty());
  EXPECT_GE(app.requestsTo("GET", "/farmers/farms/4/daily-logs"), 1u);
}

// The save's answer is lost after the user has left the screen: the look-up
// that follows runs without it, and nothing reaches the gone page.
TEST_F(QuickLogTest, AnAnswerLostAfterTheScreenClosedIsLookedUpWithoutIt) {
  std::atomic<bool> release{false};
  app.server.on("POST", std::string("/api/v1") + kBatch, [&](const RecordedRequest&) {
    Reply reply;
    reply.heldUntil = [&] { return release.load(); };
    // Once released, the answer is dropped instead of delivered, so the loss happens after the
    // page has gone.
    reply.drop = true;
    return reply;
  });
  open();
  app.tester.tap(byText("Save today's log"));
  app.waitUntil([&] { return app.requestsTo("POST", kBatch) == 1u; });
  app.router().pop();
  app.waitUntil([&] { return app.router().location() == "/home"; });
  release = true;
  // The look-up is seen by its request, as there is no page left to show a result.
  app.waitUntil([&] { return app.requestsTo("GET", "/farmers/farms/4/daily-logs") >= 1u; });
  app.settle();
  EXPECT_EQ(app.router().location(), "/home");
}

TEST_F(QuickLogTest, AFailedEventStillConfirmsAndCloses) {
  backend.fail("POST", "/engagement/analytics/track");
  open();
  app.tester.tap(byText("Save today's log"));
  app.waitForText(kQuickLogSaved);
  app.waitForRequests("POST", "/engagement/analytics/track");  // sent, not awaited
  EXPECT_EQ(app.router().location(), "/home");
  EXPECT_EQ(app.requestsTo("POST", kBatch), 1u);
  // The failed event is not sent a second time.
  EXPECT_EQ(app.requestsTo("POST", "/engagement/analytics/track"), 1u);
}

TEST_F(QuickLogTest, AFailedBatchIsSaidAndTheTypedCountsStay) {
  // The detail of the server's answer becomes the message shown after "Error: ".
  app.server.onJson("POST", std::string("/api/v1") + kBatch, {{"detail", "Logs are closed for today"}}, 500);
  open();
  app.tester.enterText(eggs(1), "11");
  app.tester.tap(byText("Save today's log"));
  app.waitForText("Error: Logs are closed for today");
  // Both the prefilled and the typed count stay, so the user can save again without entering them
  // anew.
  EXPECT_EQ(app.tester.fieldText(eggs(0)), "14");
  EXPECT_EQ(app.tester.fieldText(eggs(1)), "11");
  EXPECT_EQ(app.router().location(), "/farms/4/quick-log");
  EXPECT_TRUE(app.tester.isEnabled(byText("Save today's log")));
  EXPECT_EQ(app.requestsTo("POST", "/engagement/analytics/track"), 0u);
}

TEST_F(QuickLogTest, AFailedTemplateLoadOffersTryAgain) {
  backend.fail("GET", "/engagement/quick-log/4");
  app.go("/farms/4/quick-log");
  app.waitForText("Server error");
  app.tester.expectText("Try Again");
  backend.heal("GET", "/engagement/quick-log/4");
  app.tester.tap(byText("Try Again"));
  app.waitForText("Log today (quick)");
  EXPECT_EQ(app.tester.fieldText(eggs(0)), "14");
  // One request failed on opening and one came from the retry.
  EXPECT_EQ(app.requestsTo("GET", "/engagement/quick-log/4"), 2u);
}

TEST(MorningBriefingPage, FiguresTipsAndTheQuickLog) {
  struct Case {
    const char* name;
    json briefing;
    std::vector<const char*> shown, hidden;
  };
  // The second case covers the fallbacks: without a farm name the general title is shown, without
  // tips their heading is left out, and the text "true" is not a boolean, so the answer is "No".
  const Case cases[] = {
      {"full",
       {{"farm_name", "Hill Farm"},
        {"current_streak", 5},
        {"eggs_yesterday", 120},
        {"logged_today", true},
        {"pending_tasks", 2},
        {"bookings_today", 0},
        {"tips", {"Check the water lines"}}},
       {"Hill Farm", "5 days", "120", "Yes", "Tips", "Check the water lines"},
       {"No"}},
      {"text flag, no tips",
       {{"current_streak", 0}, {"logged_today", "true"}},
       {"Morning briefing", "0 days", "No"},
       {"Tips", "Yes"}},
  };
  for (const auto& c : cases) {
    testsupport::AppHarness app("farmer");
    EngagementBackend backend(app);
    backend.briefings[4] = c.briefing;
    app.go("/farms/4/briefing");
    app.waitForText("Log today now");
    for (const char* text : c.shown) EXPECT_TRUE(app.tester.exists(byText(text))) << c.name << ": " << text;
    for (const char* text : c.hidden) EXPECT_FALSE(app.tester.exists(byText(text))) << c.name << ": " << text;
  }
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.briefings[4] = {{"current_streak", 1}};
  backend.quickLogs[4] = {{"log_date", "2026-12-17"}};
  app.go("/farms/4/briefing");
  app.waitForText("Log today now");
  app.tester.tap(byText("Log today now"));
  app.waitForText("Log today (quick)");
  EXPECT_EQ(app.router().location(), "/farms/4/quick-log");
}

TEST(MorningBriefingPage, AskedOnOpeningAndOnRetryOnly) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.fail("GET", "/engagement/briefing/4");
  app.go("/farms/4/briefing");
  app.waitForText("Try Again");
  backend.heal("GET", "/engagement/briefing/4");
  backend.briefings[4] = {{"current_streak", 3}};
  app.tester.tap(byText("Try Again"));
  app.waitForText("3 days");
  // Resizing makes the page lay itself out again, which must not ask for the briefing anew. The
  // total stays at two: the failed load and the retry.
  app.tester.setWindowSize({800, 600});
  app.settle();
  app.tester.setWindowSize({1280, 720});
  app.settle();
  EXPECT_EQ(app.requestsTo("GET", "/engagement/briefing/4"), 2u);
}

}  // namespace
}  // namespace hub::engagement
