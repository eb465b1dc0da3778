/*
 * Clamps requested and reported pages to the known range and notifies listeners only when the
 * stored page changes.
 */
#include "engine/ui/page_controller.h"

#include <algorithm>

namespace engine {

void PageController::jumpToPage(int page) {
  // While the count is 0 only the lower bound applies: 5 stays 5, -1 becomes 0.
  int p = count_ > 0 ? std::clamp(page, 0, count_ - 1) : std::max(0, page);
  if (p == page_) return;
  page_ = p;
  notifyListeners();
}

void PageController::reportPage(int page, int count) {
  count_ = count;
  int p = count > 0 ? std::clamp(page, 0, count - 1) : 0;
  if (p == page_) return;
  page_ = p;
  notifyListeners();
}

}  // namespace engine
