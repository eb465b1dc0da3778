#pragma once
// BuildContext: where a component sits in the element tree. Builders use it
// to read inherited data (dependOn registers for rebuilds, find does not) and
// the overlay helpers use it to find the navigator and messenger.

#include <typeindex>

namespace engine {

class Element;
class ComponentTree;
class InheritedComponent;
class StateBase;

class BuildContext {
 public:
  // Nearest ancestor of exactly type T (an InheritedComponent); this element
  // rebuilds whenever that ancestor changes and its updateShouldNotify says so.
  template <typename T>
  const T* dependOn() {
    return static_cast<const T*>(inherited(typeid(T), true));
  }
  // Like dependOn, without registering a dependency.
  template <typename T>
  const T* find() {
    return static_cast<const T*>(inherited(typeid(T), false));
  }
  // Nearest ancestor state of type S (a State<...> subclass), or null.
  template <typename S>
  S* findState() {
    for (StateBase* s = nextState(nullptr); s; s = nextState(s))
      if (auto* typed = dynamic_cast<S*>(s)) return typed;
    return nullptr;
  }

  virtual bool mounted() const = 0;
  virtual ComponentTree& tree() const = 0;
  virtual Element& element() = 0;

 protected:
  ~BuildContext() = default;
  virtual const InheritedComponent* inherited(std::type_index type, bool depend) = 0;
  // Walks ancestor states outwards, starting after `after` (null: the nearest).
  virtual StateBase* nextState(StateBase* after) = 0;
};

}  // namespace engine
