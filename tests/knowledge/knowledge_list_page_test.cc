/*
 * Drives the list page at /knowledge through the app harness, whose server is answered by an
 * in-memory backend. The tests put questions in the backend, open the page, act on it by tooltip,
 * label or text, and wait for a text that shows the new state. What they check is both the screen
 * and the queries the server recorded, so a page that looks right after a wrong request still
 * fails. Some tests change the backend or replace a handler halfway, which the page sees with its
 * next load.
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
using testsupport::Reply;

struct KnowledgeListTest : ::testing::Test {
  testsupport::AppHarness app{"farmer"};
  testsupport::KnowledgeBackend backend;
  void SetUp() override { backend.serve(app); }

  // Numbering goes on from the count already stored: 70 questions followed by 10 more get the ids
  // 1 to 70 and 71 to 80. The keys in `extra` go to each question of the call, so one call makes
  // one uniform group.
  void addQuestions(int count, json extra = json::object()) {
    const int first = static_cast<int>(backend.questions.size()) + 1;
    for (int i = first; i < first + count; ++i) backend.addQuestion(i, "Question " + std::to_string(i), extra);
  }
  // Call it only after such a GET was recorded, as back() on an empty list is undefined.
  testsupport::RecordedRequest last(const char* path) { return app.server.requestsTo("GET", path).back(); }
  // Settles after submitting, so that callers can read the resulting request with last() straight
  // away.
  void search(const std::string& text) {
    app.tester.enterText(bySemanticsLabel("Search questions…"), text);
    app.tester.submit(bySemanticsLabel("Search questions…"));
    app.settle();
  }
};

// A page holds 20 questions: 20 of them make one page and no pager, the 21st makes a second page
// and brings the pager up.
TEST_F(KnowledgeListTest, ThePagerShowsOnlyPastTwentyAndMovesPageByPage) {
  addQuestions(20);
  app.go("/knowledge");
  app.waitFor("Question 1");
  app.tester.expectNoText("Page 1 / 1");
  EXPECT_FALSE(app.tester.exists(engine::byTextContaining("Page ")));

  // The page learns of the added question only by asking again, hence the refresh. Question 21 is
  // then alone on page 2, which is both the last page and the one with a previous page.
  addQuestions(1);
  app.tester.tap(byTooltip("Refresh"));
  app.waitFor("Page 1 / 2");
  EXPECT_FALSE(app.tester.isEnabled(byTooltip("Previous page")));
  EXPECT_TRUE(app.tester.isEnabled(byTooltip("Next page")));
  app.tester.tap(byTooltip("Next page"));
  app.waitFor("Page 2 / 2");
  app.waitFor("Question 21");
  EXPECT_EQ(last("/api/v1/knowledge/requests").queryParam("page"), "2");
  EXPECT_FALSE(app.tester.isEnabled(byTooltip("Next page")));
  EXPECT_TRUE(app.tester.isEnabled(byTooltip("Previous page")));
}

TEST_F(KnowledgeListTest, DiscoverModeKeepsTheSearchWithoutSendingItAndSwitchingBackSendsIt) {
  addQuestions(3, {{"problem_description", "About eggs"}});
  // Id 50 stays clear of the ids 1 to 3 given above. This is the only resolved question, so its
  // title on the screen tells that the discover list has arrived.
  backend.addQuestion(50, "Solved one", {{"status", "resolved"}, {"problem_description", "eggs too"}});
  app.go("/knowledge");
  app.waitFor("Question 1");
  app.tester.tap(byTooltip("Discover resolved knowledge"));
  app.waitFor("Solved one");
  search("eggs");
  EXPECT_FALSE(last("/api/v1/knowledge/discover").queryParam("search"));
  EXPECT_EQ(last("/api/v1/knowledge/discover").queryParam("page"), "1");
  app.tester.tap(byTooltip("Show all questions"));
  app.waitFor("Question 1");
  // The word was typed in discover mode and not again since, so finding it here means the page
  // kept it over the switch.
  EXPECT_EQ(last("/api/v1/knowledge/requests").queryParam("search"), "eggs");

  // An empty search removes the filter and goes back to page 1.
  search("");
  EXPECT_FALSE(last("/api/v1/knowledge/requests").queryParam("search"));
  EXPECT_EQ(last("/api/v1/knowledge/requests").queryParam("page"), "1");
}

// The numbers are chosen so that page 3 exists with and without the filter: 70 housing questions
// make four pages, and so do all 80. Removing the filter must drop the category from the query and
// leave the page at 3.
TEST_F(KnowledgeListTest, RemovingTheCategoryChipKeepsThePage) {
  addQuestions(70, {{"category", "housing"}});
  addQuestions(10, {{"category", "general"}});
  app.go("/knowledge");
  app.waitFor("Page 1 / 4");
  app.tester.tap(byTooltip("Filter"));
  app.waitFor("Filter by Category");
  app.tester.tap(byText("Housing").last());  // the sheet's chip, over the cards' pills
  app.tester.tap(byText("Apply"));
  app.waitFor("Page 1 / 4");
  EXPECT_EQ(last("/api/v1/knowledge/requests").queryParam("category"), "housing");
  app.tester.tap(byTooltip("Next page"));
  app.waitFor("Page 2 / 4");
  app.tester.tap(byTooltip("Next page"));
  app.waitFor("Page 3 / 4");
  app.tester.primitive(byText("Housing").first()).deleteTapped();  // the active filter above the cards
  app.settle();
  const auto request = last("/api/v1/knowledge/requests");
  EXPECT_EQ(request.queryParam("page"), "3");
  EXPECT_FALSE(request.queryParam("category"));
  app.waitFor("Page 3 / 4");
}

// The ask form, left without posting, brings the list back as it was: the
// same page, category and search.
TEST_F(KnowledgeListTest, BackFromTheAskFormReloadsTheSamePageAndFilters) {
  // The 30 housing questions about eggs fill two pages, so there is still a page 2 to return to
  // once both filters are set.
  addQuestions(30, {{"category", "housing"}, {"problem_description", "About eggs"}});
  addQuestions(5, {{"category", "general"}});
  app.go("/knowledge");
  app.waitFor("Page 1 / 2");
  search("eggs");
  app.tester.tap(byTooltip("Filter"));
  app.waitFor("Filter by Category");
  app.tester.tap(byText("Housing").last());
  app.tester.tap(byText("Apply"));
  app.waitFor("Page 1 / 2");
  app.tester.tap(byTooltip("Next page"));
  app.waitFor("Page 2 / 2");
  // Counted before leaving the list, so that waiting for one more request means the reload on
  // return and not an earlier load.
  const auto loads = app.server.requestsTo("GET", "/api/v1/knowledge/requests").size();
  app.tester.tap(byText("Ask Question"));
  app.waitFor("Ask a Question");
  app.tester.back();
  app.waitForRequests("GET", "/knowledge/requests", loads + 1);
  app.waitFor("Page 2 / 2");
  const auto request = last("/api/v1/knowledge/requests");
  EXPECT_EQ(request.queryParam("page"), "2");
  EXPECT_EQ(request.queryParam("category"), "housing");
  EXPECT_EQ(request.queryParam("search"), "eggs");
  EXPECT_EQ(app.router().location(), "/knowledge");
}

TEST_F(KnowledgeListTest, ALateAnswerForAnEarlierPageIsDropped) {
  addQuestions(70);
  app.go("/knowledge");
  app.waitFor("Page 1 / 4");
  app.tester.tap(byTooltip("Next page"));
  app.waitFor("Page 2 / 4");
  app.tester.tap(byTooltip("Next page"));
  app.waitFor("Question 41");
  // Page 2 is asked again and answered late, after the page 3 asked next.
  auto release = std::make_shared<bool>(false);
  // Both flags are shared pointers because the reply's condition keeps its own copies and may be
  // polled after this scope's names are gone.
  auto delivered = std::make_shared<bool>(false);
  app.server.on("GET", "/api/v1/knowledge/requests", [this, release, delivered](const testsupport::RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    // Each page is answered with its first question alone: page 2 gives index 20, "Question 21",
    // and page 3 gives index 40, "Question 41". The titles thus tell whose answer is shown.
    json items = json::array({backend.questions[static_cast<std::size_t>((page - 1) * 20)]});
    Reply reply = Reply::json({{"items", items}, {"total", 70}});
    // The assignment is meant: the condition returns the value of `release` and also notes it in
    // `delivered`, which tells the test that the held reply was let go.
    if (page == 2) reply.until([release, delivered] { return *delivered = *release; });
    return reply;
  });
  // The answer for page 2 is held, so the refresh becomes the newest request and its answer is the
  // one that must stay.
  app.tester.tap(byTooltip("Previous page"));
  app.tester.tap(byTooltip("Refresh"));
  app.settle();
  *release = true;
  // Without waiting for the late reply and settling after it, the check that "Question 21" is
  // absent could pass before that reply had reached the page.
  app.waitUntil([delivered] { return *delivered; });
  app.settle();
  app.settle();
  app.tester.expectText("Page 3 / 4");
  app.tester.expectText("Question 41");
  app.tester.expectNoText("Question 21");
}

TEST_F(KnowledgeListTest, AFailureSaysFailedToLoadAndTryAgainRepeatsTheSameQuery) {
  addQuestions(3, {{"category", "housing"}});
  // Just the next request fails. The count of two at the end covers the failed load and the one
  // from "Try Again", so the page may not retry by itself.
  app.server.failNext(1, 500);
  app.go("/knowledge");
  app.waitFor("Failed to load");
  app.tester.tap(byText("Try Again"));
  app.waitFor("Question 1");
  EXPECT_EQ(app.server.requestsTo("GET", "/api/v1/knowledge/requests").size(), 2u);
}

TEST_F(KnowledgeListTest, CardsShowPillsAuthorAndCountsAndAnEmptyListInvitesAQuestion) {
  backend.addQuestion(1, "Sick hens",
                      {{"category", "water_quality"},
                       {"status", "pending"},
                       {"risk_level", "high"},
                       {"author", {{"full_name", ""}}},
                       {"response_count", 3},
                       {"view_count", 12},
                       {"created_at", "2026-03-05T23:30:00+02:00"}});
  backend.addQuestion(2, "Dry mash", {{"category", "feed_management"}});
  app.go("/knowledge");
  app.waitFor("Sick hens");
  // The category "water_quality" is shown as "General", the empty name as "?", and 23:30 at +02:00
  // is 21:30 UTC, still March 5. The second question has no status given and shows "Open".
  for (const char* text : {"General", "Pending", "Mar 5", "?", "3", "12", "Feed Management", "Open"})
    app.tester.expectText(text);
  EXPECT_TRUE(app.tester.exists(bySemanticsLabel("High Risk")));
  app.tester.expectNoText("Unknown");  // an empty name is no missing one

  backend.questions.clear();
  app.tester.tap(byTooltip("Refresh"));
  app.waitFor("No questions yet");
  app.tester.expectText("Be the first to ask a question!");
  EXPECT_EQ(app.tester.count(byText("Ask Question")), 2);
}

}  // namespace
}  // namespace hub::knowledge
