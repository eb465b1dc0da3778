#pragma once
// Finders: predicates over elements, used by the Tester.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/ui/element.h"

namespace engine {

class Finder {
 public:
  using Match = std::function<bool(Element&)>;
  Finder(std::string description, Match match) : description_(std::move(description)), match_(std::move(match)) {}

  const std::string& description() const { return description_; }
  bool matches(Element& e) const { return match_(e); }

  // Only the n-th (0-based; -1 = last) of the matches.
  Finder at(int index) const;
  Finder first() const { return at(0); }
  Finder last() const { return at(-1); }
  // Also match elements that are offstage (inactive tabs, covered pages).
  Finder includingOffstage() const;
  Finder described(std::string description) const {
    Finder f = *this;
    f.description_ = std::move(description);
    return f;
  }

  int index() const { return index_; }
  bool skipOffstage() const { return skipOffstage_; }
  // Descendant/ancestor restrictions, checked by the tester.
  std::shared_ptr<const Finder> within;  // match must be below an element `within` matches
  std::shared_ptr<const Finder> above;   // match must be above an element `above` matches
  // For text finders: the index of the matched item (tab, destination,
  // segment, step) within a primitive that draws several, or -1.
  std::function<int(PrimitiveElement&)> item;

 private:
  std::string description_;
  Match match_;
  int index_ = -2;  // -2: every match
  bool skipOffstage_ = true;
};

// A primitive showing exactly this text (text, rich text, button and chip
// labels, a field's text, an app bar title text ...).
Finder byText(std::string text);
Finder byTextContaining(std::string part);
Finder byKey(Key key);
Finder byIcon(std::string name);
Finder byTooltip(std::string message);
Finder bySemanticsLabel(std::string label);
Finder byKind(PrimitiveKind kind);
Finder byTypeId(const std::type_info& type, std::string name);
template <typename T>
Finder byType() {
  return byTypeId(typeid(T), typeid(T).name());
}
// A text field by its label or hint.
Finder byFieldLabel(std::string label);
Finder descendant(const Finder& of, const Finder& matching);
Finder ancestor(const Finder& of, const Finder& matching);

}  // namespace engine
