/*
 * Checks how CrmStages reads a pipeline (labels, key order, open stages, the key for lost leads)
 * and how LeadStageBadge picks its colours. The stage lists are decoded from JSON records first,
 * so missing or mistyped fields take the decoder's defaults. An empty list makes the lookups fall
 * back to the built-in pipeline.
 */
#include <gtest/gtest.h>

#include "features/crm/data/crm_stages.h"
#include "features/crm/presentation/widgets/lead_stage_badge.h"

namespace hub::crm {
namespace {

using nlohmann::json;

// The pipeline as its records come, decoded as the provider decodes them.
struct Stages : std::vector<CrmStage> {
  Stages() = default;
  Stages(std::initializer_list<json> records) : std::vector<CrmStage>(CrmStage::listFrom(records)) {}
};

TEST(CrmStages, LabelsComeFromTheListThenTheBuiltInsThenTheKey) {
  // A stage that is listed without a label shows its key, "quoted". The built-in "Quoted" is used
  // only when the list lacks the stage altogether.
  const Stages withUnlabelledQuoted{{{"stage_key", "quoted"}}, {{"stage_key", "won"}, {"label", "Closed"}}};
  const Stages withoutQuoted{{{"stage_key", "won"}, {"label", "Closed"}}};
  const std::tuple<std::string, Stages, std::string> cases[] = {
      {"won", {}, "Won"},
      {"stage_1765843200000", {}, "stage_1765843200000"},
      {"quoted", withUnlabelledQuoted, "quoted"},
      {"quoted", withoutQuoted, "Quoted"},
      {"won", withoutQuoted, "Closed"},
  };
  for (const auto& [key, stages, want] : cases) EXPECT_EQ(CrmStages::label(key, stages), want) << key;
}

TEST(CrmStages, KeysFollowTheSortOrderStablyWithoutReorderingTheList) {
  // A record without a sort order counts as 0 and so ties with "zero"; the stable sort keeps
  // "none" first because it came first.
  const Stages stages{{{"stage_key", "two"}, {"sort_order", 2}},
                      {{"stage_key", "none"}},
                      {{"stage_key", "one"}, {"sort_order", 1}},
                      {{"stage_key", "zero"}, {"sort_order", 0}}};
  const Stages copy = stages;
  EXPECT_EQ(CrmStages::stageKeys(stages), (std::vector<std::string>{"none", "zero", "one", "two"}));
  EXPECT_EQ(stages, copy);
  EXPECT_EQ(CrmStages::stageKeys({}),
            (std::vector<std::string>{"new", "contacted", "interested", "quoted", "negotiating", "won", "lost"}));
}

TEST(CrmStages, OpenStagesAndTheLostKey) {
  const auto builtIn = CrmStages::openStages({});
  ASSERT_EQ(builtIn.size(), 5u);
  EXPECT_EQ(builtIn.front(), (CrmStage{.key = "new", .label = "New"}));
  EXPECT_EQ(builtIn.back().key, "negotiating");

  // "b" stays ahead of "a" despite its higher sort order: openStages keeps the list's order,
  // unlike stageKeys. The text "yes" is not the boolean true, so "a" counts as open.
  const Stages server{{{"stage_key", "b"}, {"sort_order", 5}},
                      {{"stage_key", "done"}, {"is_terminal", true}, {"terminal_type", "won"}},
                      {{"stage_key", "a"}, {"sort_order", 1}, {"is_terminal", "yes"}},
                      {{"stage_key", "dropped"}, {"is_terminal", true}, {"terminal_type", "lost"}}};
  std::vector<std::string> open;
  for (const auto& stage : CrmStages::openStages(server)) open.push_back(stage.key);
  EXPECT_EQ(open, (std::vector<std::string>{"b", "a"}));

  EXPECT_EQ(CrmStages::lostKey(server), "dropped");
  // No stage here is marked as lost, so the built-in key is returned.
  EXPECT_EQ(CrmStages::lostKey(Stages{{{"stage_key", "x"}, {"terminal_type", "won"}}}), "lost");
  EXPECT_EQ(CrmStages::lostKey({}), "lost");
}

TEST(LeadStageBadge, ColoursDependOnTheKeyAlone) {
  // Some keys share a colour, such as "interested" and "quoted", and a key the badge does not
  // know, like "stage_1", gets the neutral 0xFF78716C.
  const std::pair<std::string, std::uint32_t> cases[] = {
      {"new", 0xFF1E88E5},    {"contacted", 0xFF5C6BC0},   {"interested", 0xFF00897B},
      {"quoted", 0xFF00897B}, {"negotiating", 0xFFF9A825}, {"won", 0xFF43A047},
      {"lost", 0xFFC62828},   {"stage_1", 0xFF78716C},     {"pending", 0xFFF9A825},
  };
  for (const auto& [key, argb] : cases) EXPECT_EQ(LeadStageBadge::colorFor(key).argb, argb) << key;
}

}  // namespace
}  // namespace hub::crm
