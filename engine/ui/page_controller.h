#pragma once
// PageController: the page a page view shows.

#include "engine/async/clock.h"
#include "engine/ui/curves.h"
#include "engine/ui/listenable.h"

namespace engine {

class PageController : public ChangeNotifier {
 public:
  explicit PageController(int initialPage = 0) : page_(initialPage) {}
  int page() const { return page_; }
  int pageCount() const { return count_; }
  void jumpToPage(int page);
  void animateToPage(int page, Millis duration = Millis(300), Curve curve = curves::easeInOut) { jumpToPage(page); }
  void nextPage() { jumpToPage(page_ + 1); }
  void previousPage() { jumpToPage(page_ - 1); }

  // Renderer side (or the page view element): the page shown and how many there are.
  void reportPage(int page, int count);

 private:
  int page_;
  int count_ = 0;
};

}  // namespace engine
