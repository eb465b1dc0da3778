/*
 * Checks the data side of the knowledge feature without an app or a server: how keys become labels
 * and colours, how JSON becomes records, and how a question becomes the payload to send. The
 * records are read from sparse or odd JSON on purpose, which pins the defaults that callers get
 * for missing, empty or wrongly typed values. Payloads are compared as dumped text, because the
 * order of their keys is part of what is checked.
 */
#include <gtest/gtest.h>

#include "features/knowledge/data/knowledge_question.h"
#include "features/knowledge/data/knowledge_response.h"
#include "features/knowledge/data/knowledge_service.h"
#include "features/knowledge/data/knowledge_vocabulary.h"

namespace hub::knowledge {
namespace {

using nlohmann::json;

// Each underscore becomes a space and the first letter of each word a capital. "a__b" keeps both
// spaces, so empty parts are not dropped, and "é", two bytes in UTF-8, must be raised as one
// character.
TEST(KnowledgeVocabulary, KeysAreWordedByTheLabelRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"safety_concern", "Safety Concern"},
      {"egg_production", "Egg Production"},
      {"water_quality", "Water Quality"},
      {"pending", "Pending"},
      {"a__b", "A  B"},
      {"", ""},
      {"écloserie", "Écloserie"},
  };
  for (const auto& [key, label] : cases) EXPECT_EQ(catLabel(key), label) << key;
  EXPECT_EQ(statusLabel("pending"), "Pending");
  EXPECT_EQ(statusLabel(""), "");
}

TEST(KnowledgeVocabulary, ACategoryOutsideTheTableIsGeneralOnTheListAndItsOwnWordsInBlueOnTheDetail) {
  ASSERT_EQ(categories().size(), 10u);
  EXPECT_EQ(categories().front().key, "egg_production");
  EXPECT_EQ(categories().back().key, "general");
  // A missing key and a key outside the table take the same way to the "General" entry. This
  // differs from catLabel, which words "water_quality" as "Water Quality".
  for (const std::optional<std::string>& key :
       {std::optional<std::string>(), std::optional<std::string>("water_quality")}) {
    EXPECT_EQ(catMeta(key).label, "General");
    EXPECT_EQ(catMeta(key).symbol, "lightbulb");
    EXPECT_EQ(catMeta(key).colour, 0xFF1E88E5u);
  }
  EXPECT_EQ(catMeta(std::string("housing")).label, "Housing");
  EXPECT_EQ(categoryColour("water_quality"), 0xFF1E88E5u);
  EXPECT_EQ(categoryColour("bird_health"), 0xFFC62828u);
  EXPECT_TRUE(isHealthCategory("bird_health"));
  EXPECT_TRUE(isHealthCategory("biosecurity"));
  EXPECT_FALSE(isHealthCategory("housing"));
}

// Amber is the fallback and also the colour of "open" and "pending", so an empty or unknown status
// looks like an open question.
TEST(KnowledgeVocabulary, StatusesOutsideTheTableAreAmber) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"resolved", 0xFF43A047}, {"answered", 0xFF1E88E5}, {"closed", 0xFF78716C},
      {"open", 0xFFF9A825},     {"pending", 0xFFF9A825},  {"", 0xFFF9A825},
  };
  for (const auto& [status, colour] : cases) EXPECT_EQ(statusColour(status), colour) << status;
  // Compared as a vector, so the order of the reasons counts as well as their keys.
  EXPECT_EQ(reportReasons(),
            (std::vector<std::string>{"spam", "inaccurate", "inappropriate", "safety_concern", "other"}));
}

TEST(KnowledgeRecords, AQuestionReadsWithTheDefaultsOfEveryMissingKey) {
  // Only the id is given. Text falls back to a default or to empty and counts to 0, while the
  // author and the date stay absent instead of getting a made-up value.
  const auto bare = KnowledgeQuestion::fromJson({{"id", 4}});
  EXPECT_EQ(bare.status, "open");
  EXPECT_FALSE(bare.isHighRisk());
  EXPECT_EQ(bare.categoryKey(), "general");
  EXPECT_EQ(bare.title, "");
  EXPECT_FALSE(bare.author);
  EXPECT_EQ(bare.responseCount, 0);
  EXPECT_FALSE(bare.createdAt);

  // An empty "actions_tried" reads as absent, like a missing key. The area 2.0 becomes the text
  // "2.0", not "2", and a farm context without a location is still read.
  const auto full = KnowledgeQuestion::fromJson({{"id", 5},
                                                 {"risk_level", "high"},
                                                 {"status", "closed"},
                                                 {"actions_tried", ""},
                                                 {"observed_symptoms", "Coughing"},
                                                 {"author", {{"full_name", "ama"}}},
                                                 {"farm_context", {{"farm_name", "Green"}, {"total_area", 2.0}}},
                                                 {"created_at", "2026-03-05T12:30:00Z"}});
  EXPECT_TRUE(full.isHighRisk());
  EXPECT_TRUE(full.isClosed());
  EXPECT_FALSE(full.actionsTried);
  EXPECT_EQ(full.observedSymptoms, "Coughing");
  EXPECT_EQ(full.author->initial(), "A");
  EXPECT_EQ(full.farmContext->totalArea, "2.0");
  EXPECT_FALSE(full.farmContext->location);
  EXPECT_TRUE(full.createdAt);
}

// A missing name and an empty one differ: the first is shown as "Unknown", the second stays empty.
// Both have "?" as their initial, since there is no letter to take.
TEST(KnowledgeRecords, AnAuthorWithoutANameIsUnknownWithAQuestionMark) {
  const std::pair<json, std::pair<const char*, const char*>> cases[] = {
      {json::object(), {"Unknown", "?"}},
      {{{"full_name", ""}}, {"", "?"}},
      {{{"full_name", "chikondi"}}, {"chikondi", "C"}},
      {{{"full_name", "éli"}}, {"éli", "É"}},
  };
  for (const auto& [author, expected] : cases) {
    // fromJson takes the object around the author and looks up "author" in it. The result is
    // optional, so it is asserted before it is used.
    const auto read = KnowledgeAuthor::fromJson({{"author", author}});
    ASSERT_TRUE(read) << author;
    EXPECT_EQ(read->shownName(), expected.first) << author;
    EXPECT_EQ(read->initial(), expected.second) << author;
  }
  // An author that is a plain string and not an object counts as no author.
  EXPECT_FALSE(KnowledgeAuthor::fromJson({{"author", "Ama"}}));
}

TEST(KnowledgeRecords, AResponseShowsItsScoreRoundedAndItsReliabilityOnlyAboveNought) {
  // Both numbers are rounded to whole ones: 12.6 gives 13, and the half in 86.5 goes up to 87.
  const auto r = KnowledgeResponse::fromJson({{"id", 9}, {"score", 12.6}, {"author_reliability_score", 86.5}});
  EXPECT_EQ(r.scoreText(), "13 pts");
  EXPECT_EQ(r.reliabilityText(), "87% reliable");
  // The string "true" does not accept a response; only the JSON boolean does. Without a
  // reliability score there is no text at all, whereas a missing score still reads "0 pts".
  const auto bare = KnowledgeResponse::fromJson({{"id", 9}, {"is_accepted", "true"}, {"duration", ""}});
  EXPECT_EQ(bare.scoreText(), "0 pts");
  EXPECT_FALSE(bare.reliabilityText());
  EXPECT_FALSE(bare.isAccepted);
  EXPECT_FALSE(bare.duration);
  EXPECT_TRUE(KnowledgeResponse::fromJson({{"is_accepted", true}}).isAccepted);
}

// Text is trimmed before it is tested for emptiness, so symptoms of two spaces leave their key
// out. The keys come out as category, title, problem_description, an order that a JSON object
// sorted by key would not give.
TEST(KnowledgeRecords, TheQuestionPayloadKeepsItsOrderTrimsAndLeavesOutWhatIsEmpty) {
  const auto bare = questionPayload({.category = "housing", .title = "  Roof leaks ", .problemDescription = " Rain "});
  EXPECT_EQ(bare.dump(), R"({"category":"housing","title":"Roof leaks","problem_description":"Rain"})");
  const auto full = questionPayload({.category = "bird_health",
                                     .title = "Sick hens",
                                     .problemDescription = "They cough",
                                     .actionsTried = " Vitamins ",
                                     .observedSymptoms = "  ",
                                     .farmId = 7});
  EXPECT_EQ(full.dump(), R"({"category":"bird_health","title":"Sick hens","problem_description":"They cough",)"
                         R"("actions_tried":"Vitamins","farm_id":7})");
  // Pages are counted by rounding up at 20 a page: 20 questions make one, 21 make two, and none
  // make no page.
  EXPECT_EQ((QuestionPage{.total = 20}).pageCount(), 1);
  EXPECT_EQ((QuestionPage{.total = 21}).pageCount(), 2);
  EXPECT_EQ((QuestionPage{.total = 0}).pageCount(), 0);
}

}  // namespace
}  // namespace hub::knowledge
