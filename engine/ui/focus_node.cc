/*
 * Sends focus requests to the tree once attached and keeps them in wanted_ before that. Only the
 * node holding primary focus clears it, on unfocus or destruction.
 */
#include "engine/ui/focus_node.h"

#include "engine/ui/component_tree.h"

namespace engine {

FocusNode::~FocusNode() {
  if (tree_ && tree_->primaryFocus() == this) tree_->setFocus(nullptr);
}

void FocusNode::requestFocus() {
  if (tree_ && element_) {
    tree_->requestFocusOn(element_);
  } else {
    wanted_ = true;  // applied when the node's primitive is mounted
  }
}

void FocusNode::unfocus() {
  wanted_ = false;
  if (tree_ && tree_->primaryFocus() == this) tree_->setFocus(nullptr);
}

}  // namespace engine
