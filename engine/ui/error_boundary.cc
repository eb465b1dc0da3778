/*
 * Carries an exception from the element where it arose to a boundary above that will take it, and
 * logs it there. reportFault climbs the parents, leaving a modal route through its opener while
 * that is alive. The boundary's take then sets failed_, logs one line and calls setState, so the
 * next build returns the fallback instead of the child. Nothing clears failed_, so a boundary
 * state takes one fault in its life.
 */
#include "engine/ui/error_boundary.h"

#include <cxxabi.h>
#include <glib.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "engine/async/uncaught.h"
#include "engine/ui/element.h"
#include "engine/ui/overlay.h"
#include "engine/ui/primitives/content.h"

namespace engine {
namespace {

FaultLogger& loggerSlot() {
  static FaultLogger logger;
  return logger;
}

void logFault(const std::string& line) {
  if (auto& logger = loggerSlot()) {
    logger(line);
    return;
  }
  g_printerr("%s\n", line.c_str());
}

// The component's type without its namespaces: "CrmImportPage".
std::string typeName(const Component& c) {
  const char* raw = typeid(c).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free releases it; if it fails, the raw
  // type name is used.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : raw;
  const std::size_t angle = name.find('<');
  // Searching back from the first '<' keeps namespaces inside template arguments from being cut
  // at: "a::Box<b::C>" gives "Box<b::C>". Without a '<', angle is npos and the whole name is
  // searched.
  const std::size_t colon = name.rfind("::", angle);
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The components from the root down to `at`, the engine's own plumbing and
// primitives left out: "RouterView > FarmsPage > Builder".
std::string pathOf(Element& at) {
  std::vector<std::string> names;
  for (Element* e = &at; e; e = e->parent())
    if (e->kind() == ComponentKind::Stateful || e->kind() == ComponentKind::Stateless)
      names.push_back(typeName(*e->node().get()));
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : " > ") + *it;
  return path.empty() ? "the window" : path;
}

}  // namespace

FaultLogger setFaultLogger(FaultLogger logger) {
  // An empty logger brings back stderr, and an empty one is returned if stderr was in use.
  auto previous = std::move(loggerSlot());
  loggerSlot() = std::move(logger);
  return previous;
}

std::unique_ptr<StateBase> ErrorBoundary::createState() const { return std::make_unique<ErrorBoundaryState>(); }

Node ErrorBoundaryState::build(BuildContext& context) {
  if (!failed_) return widget().props.child;
  if (widget().props.fallback) return widget().props.fallback(context);
  return Center(Text("Something went wrong"));
}

bool ErrorBoundaryState::take(std::exception_ptr error, Element& at) {
  if (failed_) return false;
  failed_ = true;
  const std::string& location = widget().props.location;
  logFault((location.empty() ? "Error in " + pathOf(at) : "Error on page " + location) + ": " +
           describeException(error));
  setState();
  return true;
}

bool reportFault(Element& at, std::exception_ptr error) {
  // Stays set once the climb has left a dialog through its opener. A boundary that already failed
  // then ends the climb, where otherwise the fault would go on and replace a larger part of the
  // window.
  bool throughOpener = false;
  for (Element* e = &at; e;) {
    if (auto* boundary = dynamic_cast<ErrorBoundaryState*>(e->state())) {
      if (boundary->take(error, at)) return true;
      // A dialog of a page that already shows its fallback: logged once already.
      if (throughOpener) return true;
    }
    // Up the element tree; a dialog continues at the element that opened it.
    Element* up = e->parent();
    if (e->kind() == ComponentKind::Primitive) {
      auto* p = static_cast<PrimitiveElement*>(e);
      if (p->primitiveKind() == PrimitiveKind::ModalRoute) {
        const auto& props = p->props<ModalRouteProps>();
        // openerAlive is asked before the opener pointer is followed; a route whose opener is gone
        // climbs through its plain parent.
        if (props.opener && props.openerAlive.alive()) {
          up = props.opener;
          throughOpener = true;
        }
      }
    }
    e = up;
  }
  return false;
}

}  // namespace engine
