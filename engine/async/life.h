#pragma once
// Lives of the things that start coroutines: states, notifiers, GTK handles.
//
// A coroutine suspended in a co_await outlives nothing it does not own: when
// the object that started it is freed while it waits, resuming it would read
// freed memory. So every such object is a LifeOwner, and a Task coroutine
// bound to an owner is never resumed once the owner's life has ended: when
// what it waits for completes, its frame is destroyed instead (locals
// released) and whoever awaits it gets Cancelled.
//
// Binding is automatic: a member coroutine of a LifeOwner (including its
// subclasses) is bound to that object, and a free coroutine is bound to the
// first parameter that is a LifeOwner (by reference or pointer). A coroutine
// lambda that captures `this` is NOT bound: call a member coroutine instead.
//
// Plain callbacks that may outlive their owner use whileAlive(fn).

#include <exception>
#include <memory>
#include <utility>

namespace engine {

// What a task's awaiter receives when the task's owner went away while it
// waited. Not an error: detached tasks that end so are not reported.
struct Cancelled : std::exception {
  const char* what() const noexcept override { return "the task's owner is gone"; }
};

bool isCancellation(const std::exception_ptr& error);

namespace detail {
struct LifeBlock {
  bool alive = true;
};
}  // namespace detail

// A weak view of an owner's life. A default token is bound to no owner.
class LifeToken {
 public:
  LifeToken() = default;
  bool bound() const { return block_ != nullptr; }
  // True while the owner lives (and for an unbound token, never).
  bool alive() const { return block_ && block_->alive; }

 private:
  friend class LifeOwner;
  explicit LifeToken(std::shared_ptr<detail::LifeBlock> block) : block_(std::move(block)) {}
  std::shared_ptr<detail::LifeBlock> block_;
};

class LifeOwner {
 public:
  LifeToken lifeToken() const;
  bool alive() const { return !ended_; }

  // A callback that calls fn only while this owner lives.
  template <typename Fn>
  auto whileAlive(Fn fn) const {
    return [life = lifeToken(), fn = std::move(fn)](auto&&... args) mutable {
      if (life.alive()) fn(std::forward<decltype(args)>(args)...);
    };
  }

 protected:
  LifeOwner() = default;
  // A copy is a new owner with a life of its own.
  LifeOwner(const LifeOwner&) {}
  LifeOwner& operator=(const LifeOwner&) { return *this; }
  ~LifeOwner() { endLife(); }

  // Ends the life for good: owners call it as soon as they stop serving
  // (disposal), before their members go.
  void endLife();

 private:
  // Made on the first request, so owners that never start a coroutine pay nothing.
  mutable std::shared_ptr<detail::LifeBlock> block_;
  bool ended_ = false;
};

}  // namespace engine
