/*
 * Keeps a tab index within the tab count and notifies when the index moves.
 */
#include "engine/ui/tab_controller.h"

#include <algorithm>

namespace engine {

TabController::TabController(int length, int initialIndex)
    : length_(std::max(0, length)), index_(std::clamp(initialIndex, 0, std::max(0, length - 1))), previous_(index_) {}

void TabController::setIndex(int i) {
  int c = std::clamp(i, 0, std::max(0, length_ - 1));
  if (c == index_) return;
  previous_ = index_;
  index_ = c;
  notifyListeners();
}

void TabController::setLength(int n) {
  length_ = std::max(0, n);
  // Going from 5 tabs to 2 at index 4 selects 1; with no tabs, -1 clamps to 0.
  if (index_ >= length_) setIndex(length_ - 1);
}

}  // namespace engine
