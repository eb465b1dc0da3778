#pragma once
// The three kinds of user components: stateless, stateful (with a State that
// lives as long as its element) and inherited (data handed down the tree).

#include <functional>
#include <memory>

#include "engine/async/life.h"
#include "engine/ui/build_context.h"
#include "engine/ui/node.h"

namespace engine {

class StatelessComponent : public Component {
 public:
  ComponentKind componentKind() const final { return ComponentKind::Stateless; }
  virtual Node build(BuildContext& context) const = 0;
};

class StatefulComponent;

// Base of State<C>; holds the link to the element. Subclass State<C>.
// Its life ends when its element leaves the tree: a member coroutine of a
// state is never resumed after that (engine/async/life.h), so code after a
// co_await in it may use the state without checking mounted().
class StateBase : public LifeOwner {
 public:
  virtual ~StateBase() = default;

  virtual void initState() {}
  // An inherited component this state depends on changed (also called once after initState).
  virtual void didChangeDependencies() {}
  virtual Node build(BuildContext& context) = 0;
  // Controllers, timers and listeners owned by the state are released here.
  virtual void dispose() {}

  // False once the element has left the tree (for plain callbacks that may
  // come late; member coroutines need no check, see above).
  bool mounted() const { return element_ != nullptr && !disposed_; }
  BuildContext& context() const;

  // Runs fn now and rebuilds this state's element on the next frame.
  template <typename Fn>
  void setState(Fn&& fn) {
    fn();
    markNeedsBuild();
  }
  void setState() { markNeedsBuild(); }

 protected:
  virtual void didUpdateComponent(const StatefulComponent& old) {}
  const StatefulComponent& componentBase() const { return *component_; }

 private:
  void markNeedsBuild();
  friend class StatefulElement;
  Element* element_ = nullptr;
  const StatefulComponent* component_ = nullptr;
  bool disposed_ = false;
};

class StatefulComponent : public Component {
 public:
  ComponentKind componentKind() const final { return ComponentKind::Stateful; }
  virtual std::unique_ptr<StateBase> createState() const = 0;
};

// State<C>: widget() is the current configuration; didUpdate(old) runs when
// the parent rebuilt with a new configuration of the same type and key.
template <typename C>
class State : public StateBase {
 public:
  const C& widget() const { return static_cast<const C&>(componentBase()); }
  virtual void didUpdate(const C& old) {}

 private:
  void didUpdateComponent(const StatefulComponent& old) final { didUpdate(static_cast<const C&>(old)); }
};

class InheritedComponent : public Component {
 public:
  explicit InheritedComponent(Node child) : child_(std::move(child)) {}
  ComponentKind componentKind() const final { return ComponentKind::Inherited; }
  // Called with the previous configuration (always the same dynamic type).
  virtual bool updateShouldNotify(const InheritedComponent& old) const = 0;
  const Node& child() const { return child_; }

 private:
  Node child_;
};

// A component whose build is a lambda: for a context below an inherited component.
class Builder final : public StatelessComponent {
 public:
  using Fn = std::function<Node(BuildContext&)>;
  explicit Builder(Fn fn) : fn_(std::move(fn)) {}
  Node build(BuildContext& c) const override { return fn_(c); }

 private:
  Fn fn_;
};

}  // namespace engine
