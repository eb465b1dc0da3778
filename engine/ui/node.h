#pragma once
// Node: an immutable, cheaply copied description of a component (a shared
// pointer to const data plus a key). Screens build trees of nodes; the
// element tree (engine/ui/element.h) turns them into live elements.

#include <concepts>
#include <memory>
#include <vector>

#include "engine/ui/key.h"

namespace engine {

class Element;

enum class ComponentKind { Stateless, Stateful, Inherited, Primitive };

// Base of every component description. Components are immutable once built.
class Component {
 public:
  virtual ~Component() = default;
  virtual ComponentKind componentKind() const = 0;
};

class Node {
 public:
  Node() = default;  // the empty node: shows nothing
  Node(std::shared_ptr<const Component> c) : c_(std::move(c)) {}
  template <typename C>
  requires std::derived_from<std::remove_cvref_t<C>, Component> Node(C&& c)
      : c_(std::make_shared<const std::remove_cvref_t<C>>(std::forward<C>(c))) {}

  Node withKey(Key k) const& {
    Node n = *this;
    n.key_ = std::move(k);
    return n;
  }
  Node withKey(Key k) && {
    key_ = std::move(k);
    return std::move(*this);
  }

  const Key& key() const { return key_; }
  const Component* get() const { return c_.get(); }
  const Component* operator->() const { return c_.get(); }
  const std::shared_ptr<const Component>& shared() const { return c_; }
  explicit operator bool() const { return c_ != nullptr; }

  template <typename C>
  const C* as() const {
    return dynamic_cast<const C*>(c_.get());
  }

  // Same description object and key: the element can skip the update.
  bool identical(const Node& o) const { return c_ == o.c_ && key_ == o.key_; }

 private:
  std::shared_ptr<const Component> c_;
  Key key_;
};

inline Node keyed(Key k, Node n) { return std::move(n).withKey(std::move(k)); }

// make<Counter>(args...) builds a component node in place.
template <typename C, typename... A>
Node make(A&&... args) {
  return Node(std::shared_ptr<const Component>(std::make_shared<const C>(std::forward<A>(args)...)));
}

using Nodes = std::vector<Node>;

}  // namespace engine
