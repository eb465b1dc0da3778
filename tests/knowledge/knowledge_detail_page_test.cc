/*
 * Drives the question page in a harness app against an in-memory back end, and checks both what
 * the screen shows and which requests went out. A test seeds the back end first, then opens the
 * page and waits for a seeded text before it looks for controls, because the page loads its data
 * after it opens. Taps travel through the app to the back end's handlers, and their effects are
 * read from the page, the recorded requests or the back end's own lists. App and back end each
 * hold a role, set alike at construction; one test parts them to provoke a refusal.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "tests/knowledge/knowledge_fixture.h"

namespace hub::knowledge {
namespace {

using engine::byFieldLabel;
using engine::bySemanticsLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;

// The signed-in user is user 1 of `role`; question 3 is user 1's unless a
// test says otherwise.
struct DetailApp {
  testsupport::AppHarness app;
  testsupport::KnowledgeBackend backend;
  // The role goes to the app, which picks the page's controls, and to the back end, which decides
  // on requests. The handlers look at viewerRole on each request, so a test may still change it
  // after construction.
  explicit DetailApp(std::string role = "farmer") : app(role) {
    backend.viewerRole = role;
    backend.serve(app);
  }
  void open(std::int64_t id = 3) {
    app.go("/knowledge/" + std::to_string(id));
    app.settle();
  }
  std::size_t posts(const std::string& path) { return app.server.requestsTo("POST", "/api/v1" + path).size(); }
  // Gives back the entries in the order of the list below, not of the screen, so a comparison says
  // nothing about layout. The More button must be present. The menu is closed again before
  // returning, so that later taps reach the page.
  std::vector<std::string> menu() {
    app.tester.tap(byTooltip("More"));
    app.settle();
    std::vector<std::string> shown;
    for (const char* item : {"Report", "Hide (Admin)", "Delete"})
      if (app.tester.exists(byText(item))) shown.push_back(item);
    app.tester.back();
    app.settle();
    return shown;
  }
};

// The viewer is user 1 and so owns the question only in the row with author 1. On someone else's
// question, super_admin and moderator get no more than a farmer does.
TEST(KnowledgeDetail, EachViewerGetsTheControlsTheirRoleAllows) {
  struct Case {
    const char* role;
    std::int64_t author;
    std::vector<std::string> menu;  // empty: only the flag button
  };
  const Case cases[] = {
      {"farmer", 99, {}},
      {"farmer", 1, {"Report", "Delete"}},
      {"admin", 99, {"Report", "Hide (Admin)", "Delete"}},
      {"super_admin", 99, {}},
      {"moderator", 99, {}},
  };
  for (const auto& c : cases) {
    DetailApp t(c.role);
    t.backend.addQuestion(3, "Why?", {{"author_id", c.author}});
    t.open();
    t.app.waitFor("Why?");
    // With only reporting to offer, the page shows a flag button in place of the menu, so More
    // must be absent.
    if (c.menu.empty()) {
      EXPECT_TRUE(t.app.tester.exists(byTooltip("Report"))) << c.role;
      EXPECT_FALSE(t.app.tester.exists(byTooltip("More"))) << c.role;
    } else {
      EXPECT_EQ(t.menu(), c.menu) << c.role;
    }
  }
}

TEST(KnowledgeDetail, TheQuestionShowsWhatItHolds) {
  DetailApp t;
  t.backend.addQuestion(3, "Sick hens",
                        {{"category", "water_quality"},
                         {"risk_level", "high"},
                         {"farm_context", {{"farm_name", "Green Valley"}}},
                         {"created_at", "2026-03-05T12:30:00Z"}});
  t.backend.addQuestion(4, "Closed one", {{"status", "closed"}});
  json related = json::array();
  // Seven titles, Related 0 to Related 6, for a page that shows five: 0 to 4 appear, 5 and 6 do
  // not.
  for (int i = 0; i < 7; ++i) related.push_back({{"id", 10 + i}, {"title", "Related " + std::to_string(i)}});
  t.backend.related[3] = related.get<std::vector<json>>();
  t.open(3);
  t.app.waitFor("Sick hens");
  for (const char* text : {"Water Quality", "Open", "High Risk", "Farm Context", "Farm", "Green Valley",
                           "Unknown  ·  Mar 5, 2026", "Responses (0)", "No responses yet", "Related Questions"})
    t.app.tester.expectText(text);
  t.app.tester.expectText(
      "Safety Notice: This topic may involve animal health or biosecurity. Community responses are based on personal "
      "experience — always consult a qualified veterinarian.");
  // The farm context was seeded with a name alone, so the labels for location and area must be
  // left out rather than shown with blanks.
  for (const char* text : {"Location", "Area", "Actions Tried", "Related 5", "Related 6"})
    t.app.tester.expectNoText(text);
  EXPECT_EQ(t.app.tester.count(engine::byTextContaining("Related ")), 6);  // five cards and the heading
  EXPECT_TRUE(t.app.tester.exists(byText("Respond")));

  // The same app moves on to a closed question without risk level or related ones, so what
  // question 3 showed must be gone.
  t.open(4);
  t.app.waitFor("Closed one");
  EXPECT_FALSE(t.app.tester.exists(byText("Respond")));
  t.app.tester.expectNoText("Related Questions");
  t.app.tester.expectNoText("High Risk");
}

TEST(KnowledgeDetail, ResponseCardsShowScoresAndOfferAcceptToTheAuthorOnly) {
  DetailApp t;
  t.backend.addQuestion(3, "Mine");
  // A score of 4.6 shows as 5 pts, and the missing score of response 32 as 0 pts. A reliability of
  // 90.4 shows as 90%, while one of 0 gets no label.
  t.backend.responses[3] = {
      {{"id", 31},
       {"action_taken", "Moved them"},
       {"score", 4.6},
       {"author_reliability_score", 0},
       {"is_accepted", true}},
      {{"id", 32}, {"action_taken", "Gave water"}, {"author_reliability_score", 90.4}, {"duration", "3 days"}}};
  t.open();
  t.app.waitFor("Moved them");
  for (const char* text : {"5 pts", "0 pts", "90% reliable", "Duration: 3 days", "Responses (2)"})
    t.app.tester.expectText(text);
  // This has to compare whole texts: "90% reliable" is on the page and contains this string.
  t.app.tester.expectNoText("0% reliable");
  // Response 31 is already accepted, so the one button belongs to 32, as the request path below
  // confirms.
  EXPECT_EQ(t.app.tester.count(byText("Accept")), 1);
  EXPECT_TRUE(t.app.tester.exists(bySemanticsLabel("Accepted")));
  t.app.tester.tap(byText("Accept"));
  t.app.waitFor("Response accepted!");
  EXPECT_EQ(t.posts("/knowledge/responses/32/accept"), 1u);
  EXPECT_EQ(t.app.tester.count(byText("Accept")), 0);

  // Someone else's question: no Accept at all.
  DetailApp other;
  other.backend.addQuestion(3, "Theirs", {{"author_id", 99}});
  other.backend.responses[3] = {{{"id", 31}, {"action_taken", "Moved them"}}};
  other.open();
  other.app.waitFor("Moved them");
  EXPECT_FALSE(other.app.tester.exists(byText("Accept")));
}

TEST(KnowledgeDetail, RatingSendsEachPressAndReportingSendsItsTargetWithoutAReload) {
  DetailApp t;
  t.backend.addQuestion(3, "Theirs", {{"author_id", 99}});
  t.backend.responses[3] = {{{"id", 31}, {"action_taken", "Moved them"}}};
  t.open();
  t.app.waitFor("Moved them");
  t.app.tester.tap(byTooltip("Helpful"));
  t.app.waitFor("Marked as helpful");
  // The message of the first press may still be on screen, so the second press is awaited by
  // counting requests. Waiting for the other button to be enabled keeps the next tap from landing
  // while a rating is still under way.
  t.app.tester.tap(byTooltip("Helpful"));
  t.app.waitForRequests("POST", "/knowledge/responses/31/rate", 2);
  t.app.waitUntil([&] { return t.app.tester.isEnabled(byTooltip("Not helpful")); });
  EXPECT_EQ(t.posts("/knowledge/responses/31/rate"), 2u);
  t.app.tester.tap(byTooltip("Not helpful"));
  t.app.waitFor("Marked as not helpful");
  EXPECT_EQ(t.app.server.requestsTo("POST", "/api/v1/knowledge/responses/31/rate").back().json(),
            (json{{"helpful", false}}));

  // Counted after the ratings, so that only a reload caused by reporting could raise the number.
  const auto loads = t.app.server.requestsTo("GET", "/api/v1/knowledge/requests/3").size();
  // The response's flag, then the app bar's.
  t.app.tester.tap(byTooltip("Report").first());
  t.app.waitFor("Report Content");
  // The dialog's button is the last Report text on screen, and it stays disabled until a reason is
  // chosen.
  EXPECT_FALSE(t.app.tester.isEnabled(byText("Report").last()));
  t.app.tester.select(byFieldLabel("Reason"), "Safety Concern");
  t.app.settle();
  EXPECT_TRUE(t.app.tester.isEnabled(byText("Report").last()));
  t.app.tester.tap(byText("Report").last());
  t.app.waitFor("Content reported");
  ASSERT_EQ(t.backend.flags.size(), 1u);
  // The first Report control names the question as its target, not response 31, and the label
  // "Safety Concern" travels as safety_concern.
  EXPECT_EQ(t.backend.flags[0], (json{{"target_type", "request"}, {"target_id", 3}, {"reason", "safety_concern"}}));
  EXPECT_EQ(t.app.server.requestsTo("GET", "/api/v1/knowledge/requests/3").size(), loads);

  t.app.tester.tap(byTooltip("Report").last());
  t.app.waitFor("Report Content");
  t.app.tester.tap(byText("Cancel"));
  t.app.settle();
  EXPECT_EQ(t.backend.flags.size(), 1u);
}

TEST(KnowledgeDetail, TheResponseSheetChecksItsFieldsAndKeepsThemWhenThePostFails) {
  DetailApp t;
  t.backend.addQuestion(3, "Theirs", {{"author_id", 99}});
  t.open();
  t.app.waitFor("Theirs");
  t.app.tester.tap(byText("Respond"));
  t.app.waitFor("Share Your Experience");
  // Trimmed, the action has 9 characters and misses the minimum of 10, while the outcome has
  // exactly 10 and passes. Hence one message, not two.
  t.app.tester.enterText(byFieldLabel("Action Taken *"), "  123456789  ");
  t.app.tester.enterText(byFieldLabel("Observed Outcome *"), "1234567890");
  t.app.tester.tap(byText("Submit Response"));
  t.app.settle();
  EXPECT_EQ(t.app.tester.count(byText("Min 10 characters")), 1);
  EXPECT_EQ(t.posts("/knowledge/requests/3/responses"), 0u);

  t.app.tester.enterText(byFieldLabel("Action Taken *"), " Gave water ");
  // Only one request fails, so the retry gets through. The sheet must stay open after the error,
  // and its button must be enabled again before the next tap can count.
  t.app.server.failNext(1, 500);
  t.app.tester.tap(byText("Submit Response"));
  t.app.waitUntil([&] { return t.app.tester.exists(engine::byTextContaining("Error: ")); });
  t.app.waitUntil([&] { return t.app.tester.isEnabled(byText("Submit Response")); });
  t.app.tester.expectText("Share Your Experience");

  t.app.tester.tapTwice(byText("Submit Response"));
  t.app.waitFor("Response posted!");
  EXPECT_EQ(t.posts("/knowledge/requests/3/responses"), 2u);  // the failed one and one more
  // Compared as raw text: the action must be trimmed and the empty duration sent as an explicit
  // null. The outcome was not typed again after the failure, so its presence shows that the sheet
  // kept it.
  EXPECT_EQ(t.app.server.requestsTo("POST", "/api/v1/knowledge/requests/3/responses").back().body,
            R"({"action_taken":"Gave water","duration":null,"observed_outcome":"1234567890"})");
  t.app.tester.expectText("Responses (1)");
}

TEST(KnowledgeDetail, DeletingAsksFirstAndAFailedHideLeavesThePageOpen) {
  DetailApp t;
  t.backend.addQuestion(3, "Mine");
  t.open();
  t.app.waitFor("Mine");
  t.app.tester.tap(byTooltip("More"));
  t.app.settle();
  t.app.tester.tap(byText("Delete"));
  t.app.waitFor("Delete this question?");
  t.app.tester.expectText("This cannot be undone.");
  t.app.tester.tap(byText("Cancel"));
  t.app.settle();
  EXPECT_TRUE(t.app.server.requestsTo("DELETE", "/api/v1/knowledge/requests/3").empty());
  t.app.tester.tap(byTooltip("More"));
  t.app.settle();
  t.app.tester.tap(byText("Delete"));
  t.app.waitFor("Delete this question?");
  // The last Delete on screen is the dialog's confirm button. Pressed twice, it must still send a
  // single request.
  t.app.tester.tapTwice(byText("Delete").last());
  t.app.waitFor("Deleted");
  EXPECT_EQ(t.app.server.requestsTo("DELETE", "/api/v1/knowledge/requests/3").size(), 1u);
  EXPECT_EQ(t.app.router().location(), "/knowledge");

  // The app believes in an admin and so offers Hide, while the back end answers 403. That reaches
  // the error path through a control the user can see.
  DetailApp admin("admin");
  admin.backend.addQuestion(3, "Theirs", {{"author_id", 99}});
  admin.backend.viewerRole = "farmer";  // the server thinks otherwise
  admin.open();
  admin.app.waitFor("Theirs");
  admin.app.tester.tap(byTooltip("More"));
  admin.app.settle();
  admin.app.tester.tap(byText("Hide (Admin)"));
  admin.app.waitFor("Error: Not enough permissions");
  EXPECT_EQ(admin.app.router().location(), "/knowledge/3");
}

TEST(KnowledgeDetail, AnyFailedReadShowsFailedToLoad) {
  DetailApp t;
  t.backend.addQuestion(3, "Why?");
  // Takes the place of the fixture's answer for this one path. The question itself can still be
  // read, yet a failing related list alone must put the whole page into its error state.
  t.app.server.onJson("GET", "/api/v1/knowledge/requests/3/related", {{"detail", "boom"}}, 500);
  t.open();
  t.app.waitFor("Failed to load");
  t.app.tester.expectNoText("Why?");
  // Answering the path properly from here on lets Try Again succeed, which shows that it reads
  // anew.
  t.app.server.onJson("GET", "/api/v1/knowledge/requests/3/related", {{"requests", json::array()}});
  t.app.tester.tap(byText("Try Again"));
  t.app.waitFor("Why?");
}

}  // namespace
}  // namespace hub::knowledge
