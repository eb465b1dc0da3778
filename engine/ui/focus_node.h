#pragma once
// FocusNode: a handle on keyboard focus for one focusable primitive. One node
// at a time has focus in a tree; requestFocus on a node not yet attached takes
// effect when its primitive is mounted.

#include "engine/ui/listenable.h"

namespace engine {

class ComponentTree;
class PrimitiveElement;

class FocusNode : public ChangeNotifier {
 public:
  FocusNode() = default;
  ~FocusNode() override;

  bool hasFocus() const { return focused_; }
  void requestFocus();
  void unfocus();

  PrimitiveElement* attachedTo() const { return element_; }

 private:
  friend class ComponentTree;
  friend class PrimitiveElement;
  PrimitiveElement* element_ = nullptr;
  ComponentTree* tree_ = nullptr;
  bool focused_ = false;
  bool wanted_ = false;
};

}  // namespace engine
