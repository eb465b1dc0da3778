#pragma once
// What a primitive element owns or follows besides its children (private to
// the engine's element sources).

#include <memory>
#include <optional>
#include <vector>

#include "engine/async/clock.h"
#include "engine/async/task.h"
#include "engine/ui/element.h"

namespace engine {

struct PrimitiveElement::Owned {
  std::unique_ptr<TextEditingController> text;
  TextEditingController* textIn = nullptr;
  LifeToken textAlive;
  int textListener = 0;
  bool suppressText = false;

  std::unique_ptr<FocusNode> focus;
  FocusNode* focusIn = nullptr;
  LifeToken focusAlive;

  std::unique_ptr<ScrollController> scroll;
  ScrollController* scrollIn = nullptr;
  LifeToken scrollAlive;

  std::unique_ptr<PageController> page;
  PageController* pageIn = nullptr;
  LifeToken pageAlive;
  int pageListener = 0;

  std::unique_ptr<TabController> tab;
  TabController* tabIn = nullptr;
  LifeToken tabAlive;
  int tabListener = 0;
  std::vector<bool> keptTabs;

  // Work started by input (refresh, confirm-dismiss, menus); kept so that it
  // is not reported as detached, and so that it outlives nothing it touches.
  std::vector<Task<void>> tasks;

  bool busy = false;  // its own action runs
  // The frame count at its last press: a press before the next frame acts
  // on what the last one has not redrawn yet, and is refused.
  std::optional<size_t> pressedAt;
  int routeActions = 0;  // ModalRoute: actions running inside it
  TimePoint openedAt{};  // ModalRoute: when it was mounted
};

}  // namespace engine
