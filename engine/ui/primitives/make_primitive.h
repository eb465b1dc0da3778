#pragma once
// How the family sources wrap props into primitive nodes.

#include "engine/ui/primitive.h"

namespace engine {

template <typename P>
Node makePrimitive(PrimitiveKind kind, P props, Primitive::Visit visit = nullptr) {
  return Node(std::shared_ptr<const Component>(std::make_shared<const PrimitiveOf<P>>(kind, std::move(props), visit)));
}

// Adds `node` to `slot` when it is not empty.
inline void addIf(ChildSink& s, Slot slot, const Node& node) {
  if (node) s.add(slot, node);
}

}  // namespace engine
