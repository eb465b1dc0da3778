#pragma once
// RadioGroup: the radios built below it are one group, as a user expects of a
// list of options: one of them on (none while the caller's value matches
// none), the arrow keys moving within it, and a screen reader announcing the
// options as members of one group. A radio outside any RadioGroup is a group
// of its own.

#include "engine/ui/component.h"
#include "engine/ui/element.h"

namespace engine {

class RadioGroup final : public InheritedComponent {
 public:
  explicit RadioGroup(Node child) : InheritedComponent(std::move(child)) {}
  bool updateShouldNotify(const InheritedComponent&) const override { return false; }

  // The group of the element `radio`: its nearest RadioGroup's element, or
  // null when it has none.
  static const Element* of(const Element& radio) {
    for (const Element* e = radio.parent(); e; e = e->parent())
      if (e->kind() == ComponentKind::Inherited && dynamic_cast<const RadioGroup*>(e->node().get())) return e;
    return nullptr;
  }
};

}  // namespace engine
