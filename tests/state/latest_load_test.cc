// LatestLoad against loads whose answers the test releases in any order:
// only the newest load publishes, and a superseded one still finishes.

#include "platform/state/latest_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/async/promise.h"

namespace platform {
namespace {

struct Loads {
  LatestLoad newest;
  std::vector<std::string> shown;     // what the loads published
  std::vector<std::string> finished;  // every load that ran to its end
  std::vector<engine::Promise<std::string>> answers;

  engine::Task<void> load() {
    const auto turn = newest.begin();
    answers.emplace_back();
    auto waiting = answers.back().task();
    const std::string answer = co_await waiting;
    finished.push_back(answer);
    if (turn.current()) shown.push_back(answer);
  }
};

TEST(LatestLoad, OnlyTheNewestLoadSpeaksWhateverOrderTheAnswersCome) {
  struct Case {
    const char* name;
    std::vector<int> answerOrder;  // which load's answer comes when
    bool supersedeFirst;           // the notifier dropped what it shows before any answer
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"in order", {0, 1, 2}, false, {"2"}},
      {"the newest first", {2, 1, 0}, false, {"2"}},
      {"an older one last", {1, 2, 0}, false, {"2"}},
      {"superseded", {0, 1, 2}, true, {}},
  };
  for (const auto& c : cases) {
    Loads loads;
    std::vector<engine::Task<void>> running;
    for (int i = 0; i < 3; ++i) running.push_back(loads.load());
    if (c.supersedeFirst) loads.newest.supersede();
    for (int i : c.answerOrder) loads.answers[static_cast<std::size_t>(i)].resolve(std::to_string(i));
    for (auto& task : running) engine::runUntilComplete(std::move(task));
    EXPECT_EQ(loads.shown, c.shown) << c.name;
    EXPECT_EQ(loads.finished.size(), 3u) << c.name;
  }
}

TEST(LatestLoad, ALoadAfterASupersedeIsCurrentAgain) {
  Loads loads;
  auto first = loads.load();
  loads.newest.supersede();
  auto second = loads.load();
  loads.answers[1].resolve("b");
  loads.answers[0].resolve("a");
  engine::runUntilComplete(std::move(first));
  engine::runUntilComplete(std::move(second));
  EXPECT_EQ(loads.shown, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace platform
