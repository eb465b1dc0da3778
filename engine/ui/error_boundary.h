#pragma once
// ErrorBoundary: a subtree that a fault cannot take the window down with. An
// exception out of a build, a layout pass or an event handler anywhere below
// it is logged once, with `location` (or the failing element's path when
// there is none), and the boundary shows `fallback` in place of its child
// from then on; the rest of the window keeps working. A fault in the
// fallback itself goes on to the next boundary above.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/component.h"
#include "engine/ui/node.h"

namespace engine {

class Element;

struct ErrorBoundaryProps {
  Node child;
  std::string location;  // what the log names, a page's location for one
  std::function<Node(BuildContext&)> fallback;
};

class ErrorBoundary final : public StatefulComponent {
 public:
  explicit ErrorBoundary(ErrorBoundaryProps props) : props(std::move(props)) {}
  std::unique_ptr<StateBase> createState() const override;
  ErrorBoundaryProps props;
};

// Where faults are logged, one line each ("Error on page /farms: what"). The
// default writes to stderr; returns the previous logger.
using FaultLogger = std::function<void(const std::string& line)>;
FaultLogger setFaultLogger(FaultLogger logger);

// ---- engine internals ----

class ErrorBoundaryState final : public State<ErrorBoundary> {
 public:
  Node build(BuildContext& context) override;
  // Takes the fault that came out of work at `at` (below this boundary):
  // logs it and shows the fallback from the next frame. False when this
  // boundary already shows its fallback, so the fault is its own.
  bool take(std::exception_ptr error, Element& at);
  bool failed() const { return failed_; }

 private:
  bool failed_ = false;
};

// Hands `error`, which came out of work at `at`, to the nearest boundary
// above; false when there is none to take it.
bool reportFault(Element& at, std::exception_ptr error);

// Runs a callback of `at`'s props that a renderer calls itself rather than
// through one of the element's events: what it throws is `at`'s fault.
template <typename Fn>
void runHandler(Element& at, Fn&& fn) {
  try {
    fn();
  } catch (...) {
    if (!reportFault(at, std::current_exception())) throw;
  }
}

}  // namespace engine
