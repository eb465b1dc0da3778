#pragma once
// TabController: which of `length` tabs is shown.

#include "engine/ui/listenable.h"

namespace engine {

class TabController : public ChangeNotifier {
 public:
  explicit TabController(int length, int initialIndex = 0);
  int length() const { return length_; }
  int index() const { return index_; }
  int previousIndex() const { return previous_; }
  void setIndex(int i);  // clamped; notifies only on change
  void animateTo(int i) { setIndex(i); }
  void setLength(int n);

 private:
  int length_;
  int index_;
  int previous_;
};

}  // namespace engine
