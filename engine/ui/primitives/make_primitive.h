#pragma once
// How the family sources wrap props into primitive nodes.

#include <type_traits>

#include "engine/ui/primitive.h"

namespace engine {

// Takes the props by reference: the one move is into the node itself.
template <typename P>
Node makePrimitive(PrimitiveKind kind, P&& props, Primitive::Visit visit = nullptr) {
  using Props = std::remove_cvref_t<P>;
  return Node(std::shared_ptr<const Component>(
      std::make_shared<const PrimitiveOf<Props>>(kind, std::forward<P>(props), visit)));
}

// Adds `node`, held by the props, to `slot` when it is not empty.
inline void addIf(ChildSink& s, Slot slot, const Node& node) {
  if (node) s.addHeld(slot, node);
}

class PrimitiveElement;
// Whether the page holding `e` is above the first page of its stack: its bar
// then shows a back button of its own unless it is given a leading one.
bool onPushedPage(PrimitiveElement& e);

}  // namespace engine
