/*
 * Builds the predicates that pick elements out of a tree, each paired with a readable description.
 * A factory captures its argument by value in a lambda, and that lambda runs later, once per
 * element tested. Most predicates first narrow the element to a primitive and then read the props
 * that belong to its kind. The text and icon finders also set `item`, which tells which entry of a
 * multi-entry primitive matched. Modifiers return changed copies, so a finder can be shared and
 * refined freely.
 */
#include "engine/testing/finder.h"

#include <algorithm>

#include "engine/ui/overlay.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/interaction.h"

namespace engine {

namespace {

// Null for an element that is not a primitive; the predicates turn that into "no match" before
// they read any props.
PrimitiveElement* asPrimitive(Element& e) {
  return e.kind() == ComponentKind::Primitive ? static_cast<PrimitiveElement*>(&e) : nullptr;
}

// The first label equal to `text` wins when labels repeat; -1 means none is equal.
int itemIndex(PrimitiveElement& p, const std::string& text) {
  auto labels = p.itemLabels();
  for (size_t i = 0; i < labels.size(); ++i)
    if (labels[i] == text) return int(i);
  return -1;
}

}  // namespace

Finder Finder::at(int index) const {
  Finder f = *this;
  // Only records the choice: a predicate sees one element at a time and cannot count matches, so
  // whoever walks the tree applies the index.
  f.index_ = index;
  f.description_ = description_ + (index < 0 ? " (last)" : " (#" + std::to_string(index) + ")");
  return f;
}

Finder Finder::includingOffstage() const {
  Finder f = *this;
  f.skipOffstage_ = false;
  return f;
}

Finder byText(std::string text) {
  Finder f("text \"" + text + "\"", [text](Element& e) {
    auto* p = asPrimitive(e);
    if (!p) return false;
    auto shown = p->shownTexts();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  });
  f.item = [text](PrimitiveElement& p) { return itemIndex(p, text); };
  return f;
}

Finder byTextContaining(std::string part) {
  Finder f("text containing \"" + part + "\"", [part](Element& e) {
    auto* p = asPrimitive(e);
    if (!p) return false;
    for (auto& s : p->shownTexts())
      if (s.find(part) != std::string::npos) return true;
    return false;
  });
  f.item = [part](PrimitiveElement& p) {
    auto labels = p.itemLabels();
    for (size_t i = 0; i < labels.size(); ++i)
      if (labels[i].find(part) != std::string::npos) return int(i);
    return -1;
  };
  return f;
}

Finder byKey(Key key) {
  // Compares the node's key on any element, with no narrowing to primitives.
  return Finder("key " + key.toString(), [key](Element& e) { return e.node().key() == key; });
}

Finder byIcon(std::string name) {
  Finder f("icon \"" + name + "\"", [name](Element& e) {
    auto* p = asPrimitive(e);
    if (!p) return false;
    switch (p->primitiveKind()) {
      case PrimitiveKind::Icon: return p->props<IconProps>().name == name;
      case PrimitiveKind::Button: return p->props<ButtonProps>().icon == name;
      case PrimitiveKind::Chip: return p->props<ChipProps>().icon == name;
      case PrimitiveKind::MenuButton:
        // A menu button with a child of its own does not match by icon, even when its icon prop is
        // set.
        return !p->props<MenuButtonProps>().child && p->props<MenuButtonProps>().icon == name;
      case PrimitiveKind::TextField:
        return p->props<TextFieldProps>().prefixIcon == name || p->props<TextFieldProps>().suffixIcon == name;
      case PrimitiveKind::NavigationRail:
      case PrimitiveKind::NavigationBar:
        for (auto& d : p->props<NavigationProps>().destinations)
          if (d.icon == name || d.selectedIcon == name) return true;
        return false;
      default: return false;
    }
  });
  f.item = [name](PrimitiveElement& p) {
    // The kind is tested first because NavigationProps may be read only from these two kinds.
    if (p.primitiveKind() != PrimitiveKind::NavigationRail && p.primitiveKind() != PrimitiveKind::NavigationBar)
      return -1;
    const auto& ds = p.props<NavigationProps>().destinations;
    for (size_t i = 0; i < ds.size(); ++i)
      if (ds[i].icon == name || ds[i].selectedIcon == name) return int(i);
    return -1;
  };
  return f;
}

Finder byTooltip(std::string message) {
  return Finder("tooltip \"" + message + "\"", [message](Element& e) {
    auto* p = asPrimitive(e);
    if (!p) return false;
    switch (p->primitiveKind()) {
      case PrimitiveKind::Tooltip: return p->props<TooltipProps>().message == message;
      case PrimitiveKind::Button: return p->props<ButtonProps>().tooltip == message;
      case PrimitiveKind::MenuButton: return p->props<MenuButtonProps>().tooltip == message;
      default: return false;
    }
  });
}

Finder bySemanticsLabel(std::string label) {
  return Finder("semantics label \"" + label + "\"", [label](Element& e) {
    auto* p = asPrimitive(e);
    return p && p->semanticLabel() == label;
  });
}

Finder byKind(PrimitiveKind kind) {
  return Finder(std::string("primitive ") + primitiveKindName(kind), [kind](Element& e) {
    auto* p = asPrimitive(e);
    return p && p->primitiveKind() == kind;
  });
}

Finder byTypeId(const std::type_info& type, std::string name) {
  // Capturing by reference is sound because type_info objects live until the program ends. The
  // comparison is exact, so a node of a derived type does not match its base.
  return Finder("type " + name, [&type](Element& e) { return typeid(*e.node().get()) == type; });
}

Finder byFieldLabel(std::string label) {
  return Finder("field \"" + label + "\"", [label](Element& e) {
    auto* p = asPrimitive(e);
    if (!p) return false;
    if (p->primitiveKind() == PrimitiveKind::TextField) {
      const auto& t = p->props<TextFieldProps>();
      // Label and hint count equally, here and for dropdowns below, which this finder matches as
      // well.
      return t.label == label || t.hint == label;
    }
    if (p->primitiveKind() == PrimitiveKind::Dropdown) {
      const auto& d = p->props<DropdownProps>();
      return d.label == label || d.hint == label;
    }
    return false;
  });
}

Finder descendant(const Finder& of, const Finder& matching) {
  Finder f = matching.described(matching.description() + " below " + of.description());
  // Stores a copy of `of`, so a temporary may be passed. The restriction is not part of the
  // predicate: matches() alone still accepts elements outside `of`.
  f.within = std::make_shared<const Finder>(of);
  return f;
}

Finder ancestor(const Finder& of, const Finder& matching) {
  Finder f = matching.described(matching.description() + " above " + of.description());
  // The mirror of descendant(): the result matches the outer element, and `of` describes what must
  // lie below it.
  f.above = std::make_shared<const Finder>(of);
  return f;
}

}  // namespace engine
