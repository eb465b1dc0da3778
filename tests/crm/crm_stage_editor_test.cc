/*
 * Tests CrmStageEditor directly on lists of stage records, without a page or a back end. An edit
 * that is not allowed leaves the list as it was and raises nothing, so the tests compare the list
 * afterwards.
 */
#include <gtest/gtest.h>

#include "features/crm/data/crm_stage_editor.h"

namespace hub::crm {
namespace {

using nlohmann::json;

// Every stage starts with sort order 9, so the 0, 1, 2 expected later can only come from the
// editor's renumbering.
json editorStage(std::string key, bool terminal = false) {
  return {{"stage_key", key}, {"label", key}, {"sort_order", 9}, {"is_terminal", terminal}};
}

std::vector<std::string> keys(const CrmStageEditor& editor) {
  std::vector<std::string> out;
  for (const auto& s : editor.stages()) out.push_back(s["stage_key"]);
  return out;
}

TEST(CrmStageEditor, TerminalStagesStayPutAndKeepTheirLabel) {
  CrmStageEditor editor({editorStage("new"), editorStage("hot"), editorStage("won", true), editorStage("lost", true)});
  struct Case {
    std::size_t index;
    int step;
    bool allowed;
  };
  // Index 1 cannot go down because a terminal stage follows, and a terminal stage cannot move even
  // past another terminal one.
  const Case moves[] = {{0, -1, false}, {0, 1, true}, {1, 1, false}, {2, -1, false}, {2, 1, false}, {3, 1, false}};
  for (const auto& m : moves) EXPECT_EQ(editor.canMove(m.index, m.step), m.allowed) << m.index << " by " << m.step;
  editor.rename(2, "Closed");
  editor.rename(0, "");
  EXPECT_EQ(editor.stages()[2]["label"], "won");
  EXPECT_EQ(editor.stages()[0]["label"], "new");
  editor.remove(3);
  editor.remove(0);
  editor.remove(0);  // the last open stage stays
  EXPECT_EQ(keys(editor), (std::vector<std::string>{"hot", "won", "lost"}));
  for (std::size_t i = 0; i < editor.stages().size(); ++i) EXPECT_EQ(editor.stages()[i]["sort_order"], i);
}

TEST(CrmStageEditor, AddsWithinOneMillisecondGetKeysOfTheirOwn) {
  CrmStageEditor editor({editorStage("new"), editorStage("won", true)});
  // The argument 5 becomes part of the key and the result is the new stage's index. Repeats get
  // "_2" and "_3".
  EXPECT_EQ(editor.add(5), 1u);
  EXPECT_EQ(editor.add(5), 2u);
  EXPECT_EQ(editor.add(5), 3u);
  EXPECT_EQ(keys(editor), (std::vector<std::string>{"new", "stage_5", "stage_5_2", "stage_5_3", "won"}));
  editor.remove(0);
  // Only keys from the given list count as removed; the three added ones do not matter.
  EXPECT_EQ(editor.removedKeys({editorStage("new"), editorStage("won", true)}), (std::vector<std::string>{"new"}));
}

}  // namespace
}  // namespace hub::crm
