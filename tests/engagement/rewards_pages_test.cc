// The daily spin and the challenges against the engagement back end.
#include <gtest/gtest.h>

#include "tests/engagement/engagement_fixture.h"

namespace hub::engagement {
namespace {

using engine::byIcon;
using engine::byText;
using nlohmann::json;
using testing::EngagementBackend;
using testsupport::Reply;

// Plays the daily spin and the challenge list through their pages, with answers set per test. The
// spin is drawn by a press and not on opening, and its answer decides the text and whether the
// button stays usable. Challenges load on opening, and joining one posts first and then loads the
// list again. Some tests replace a server handler, which needs the full path with its /api/v1
// prefix, while request counts use the path without it.
constexpr const char* kSpin = "/api/v1/engagement/daily-spin";

TEST(DailySpinPage, TheRewardAndTheButtonFollowTheAnswer) {
  struct Case {
    json answer;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
    bool enabled;
  };
  // A message in the answer wins over the text for the reward type; a missing or empty one lets
  // the type decide, and an unknown type adds no text. The button is disabled just by a boolean
  // true in already_spun: when the key is missing, false or the text "true", it stays enabled.
  const std::vector<Case> cases = {
      {{{"reward_label", "Boost"}, {"reward_type", "featured_listing"}},
       {"Boost", "Featured listing boost applies to your top active product for 24 hours."},
       {},
       true},
      {{{"reward_label", "Boost"}, {"already_spun", false}, {"message", "Back tomorrow!"}},
       {"Boost", "Back tomorrow!"},
       {},
       true},
      {{{"reward_label", "Shield"}, {"reward_type", "streak_shield"}, {"message", ""}, {"already_spun", true}},
       {"Shield", "Your next missed logging day will be forgiven once."},
       {},
       false},
      {{{"reward_label", "Mystery"}, {"reward_type", "mystery"}, {"already_spun", "true"}},
       {"Mystery"},
       {"Your next missed logging day will be forgiven once.",
        "A highlight badge appears on your marketplace profile for 48 hours."},
       true},
  };
  for (const auto& c : cases) {
    // A failure inside the loop is reported with the answer that caused it.
    SCOPED_TRACE(c.answer.dump());
    testsupport::AppHarness app("customer");
    EngagementBackend backend(app);
    app.server.onJson("POST", kSpin, c.answer);
    app.go("/engagement/daily-spin");
    app.waitFor("Spin today");
    EXPECT_EQ(app.requestsTo("POST", "/engagement/daily-spin"), 0u);  // nothing is drawn on opening
    app.tester.tap(byText("Spin today"));
    app.waitFor("Come back tomorrow");
    for (const auto& text : c.shown) app.tester.expectText(text);
    for (const auto& text : c.notShown) app.tester.expectNoText(text);
    EXPECT_EQ(app.tester.isEnabled(byText("Come back tomorrow")), c.enabled);
  }
}

TEST(DailySpinPage, ADoublePressSpinsOnceAndAFailureSaysSo) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.fail("POST", "/engagement/daily-spin");
  app.go("/engagement/daily-spin");
  app.waitFor("Spin today");
  // The count is taken after the error has appeared, when a second request from the double press
  // would have been recorded.
  app.tester.tapTwice(byText("Spin today"));
  app.waitFor("Error: Server error");
  EXPECT_EQ(app.requestsTo("POST", "/engagement/daily-spin"), 1u);
  EXPECT_TRUE(app.tester.isEnabled(byText("Spin today")));  // it can be pressed again
  backend.heal("POST", "/engagement/daily-spin");
  app.tester.tap(byText("Spin today"));
  app.waitFor("Nice spin!");
  app.tester.expectText("10 points");
}

json challenge(int id, json extra = json::object()) {
  json c = {{"id", id},
            {"title", "Challenge " + std::to_string(id)},
            {"progress", 2},
            {"target_value", 5},
            {"description", "Log every day"}};
  // The extra keys go in last, so they replace the defaults, as the "3" does for an id. A null is
  // stored as a value and does not remove its key.
  c.update(extra);
  return c;
}

TEST(ChallengesPage, TheCardsShowProgressDoneAndJoinByTheirRecord) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.challenges =
      json::array({challenge(1, {{"joined", true}, {"completed", true}}),
                   challenge(2, {{"description", nullptr}, {"progress", 1.5}}), challenge(3, {{"id", "3"}})});
  // The null description is taken out completely, so the second card is tested with the key
  // missing. Its line then ends after the separator, and its dialog shows a substitute text.
  backend.challenges[1].erase("description");
  app.go("/engagement/challenges");
  app.waitFor("Challenge 1");
  app.tester.expectText("Done");
  app.tester.expectText("2/5 · Log every day");
  app.tester.expectText("1.5/5 · ");
  // Only the second may be joined: the first is joined, the third has no integer id.
  EXPECT_EQ(app.tester.count(byText("Join")), 1);
  // An icon without a colour gives 0, which matches neither expected value, so the check fails
  // instead of reading an empty optional.
  const auto colour = [&](int index) {
    return app.tester.primitive(byIcon("emoji_events").at(index)).props<engine::IconProps>().color.value_or(0);
  };
  // The completed challenge has the green icon, the unfinished one the orange.
  EXPECT_EQ(colour(0), engine::Color(0xFF2E7D32));
  EXPECT_EQ(colour(1), engine::Color(0xFFFF7A00));
  app.tester.tap(byText("Challenge 2"));
  app.waitFor("No description available.");
  app.tester.tap(byText("Close"));
  app.settle();
  app.tester.expectNoText("No description available.");
}

TEST(ChallengesPage, JoiningPostsThenReloadsWhileTheOldListStays) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.challenges = json::array({challenge(3)});
  app.go("/engagement/challenges");
  app.waitFor("Join");
  // The handler is replaced after the first load, so the delay of 400 ms applies to the reload
  // alone. That leaves time to see the old list while the new one is still on its way.
  app.server.on("GET", "/api/v1/engagement/challenges", [&](const testsupport::RecordedRequest&) {
    return Reply::json(backend.challenges).after(std::chrono::milliseconds(400));
  });
  app.tester.tap(byText("Join"));
  // Waiting for the second GET to be sent, not answered, places the next checks inside the delay.
  app.tester.pumpUntil([&] { return app.requestsTo("GET", "/engagement/challenges") == 2; });
  EXPECT_EQ(app.requestsTo("POST", "/engagement/challenges/3/join"), 1u);
  app.tester.expectText("Challenge 3");  // the old list stays until the new one
  app.tester.expectNoText("Loading challenges…");
  // The button goes once the reloaded list has arrived, while the card itself remains.
  app.tester.pumpUntil([&] { return !app.tester.exists(byText("Join")); });
  app.tester.expectText("Challenge 3");
}

TEST(ChallengesPage, FailuresAreSaid) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.challenges = json::array({challenge(4)});
  backend.fail("GET", "/engagement/challenges");
  app.go("/engagement/challenges");
  app.waitFor("Try Again");
  backend.heal("GET", "/engagement/challenges");
  app.tester.tap(byText("Try Again"));
  app.waitFor("Join");
  // The list is loaded by now, so this failure affects joining alone. The card must keep its
  // button for another attempt.
  backend.fail("POST", "/engagement/challenges/4/join");
  app.tester.tap(byText("Join"));
  app.waitFor("Error: Server error");
  EXPECT_EQ(app.requestsTo("GET", "/engagement/challenges"), 2u);  // a failed join reloads nothing
  app.tester.expectText("Join");
}

TEST(ChallengesPage, AnEmptyListSaysSo) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  // No challenges were given to the back end, so the page shows its empty state instead of an
  // error.
  app.go("/engagement/challenges");
  app.waitFor("No challenges");
  app.tester.expectText("Community challenges will appear here");
}

}  // namespace
}  // namespace hub::engagement
