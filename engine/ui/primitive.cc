/*
 * Supplies the empty primitive node and readable names for primitive kinds and child slots. Each
 * name lookup uses the enumerator's value as an index into a static table, so a table must follow
 * the order of its enum, and a compile-time check ties its length to the last enumerator. The
 * returned strings are literals, which callers may keep but must not free.
 */
#include "engine/ui/primitive.h"

#include "engine/ui/primitives/make_primitive.h"

namespace engine {

namespace {
// Empty carries no data, but makePrimitive is given a props object, so this provides a type for
// it.
struct EmptyProps {};
}  // namespace

// Makes a primitive of kind Empty; a default-constructed Node instead holds no component and tests
// false.
Node Empty() { return makePrimitive(PrimitiveKind::Empty, EmptyProps{}); }

const Node& emptyNode() {
  // Built once, on the first call, even if several threads arrive together. Copies point at the
  // same description object, so Node::identical can hold between them and the element can skip an
  // update.
  static const Node empty = Empty();
  return empty;
}

const char* primitiveKindName(PrimitiveKind k) {
  static const char* const names[] = {"Empty",
                                      "Text",
                                      "Icon",
                                      "Image",
                                      "Canvas",
                                      "Box",
                                      "Row",
                                      "Column",
                                      "Flexible",
                                      "Stack",
                                      "Positioned",
                                      "Wrap",
                                      "Grid",
                                      "LayoutBuilder",
                                      "Visibility",
                                      "AspectRatio",
                                      "Scroll",
                                      "List",
                                      "Refresh",
                                      "PageView",
                                      "PageIndicator",
                                      "CollapsingHeader",
                                      "Gesture",
                                      "Semantics",
                                      "Focus",
                                      "Tooltip",
                                      "Dismissible",
                                      "Draggable",
                                      "DragTarget",
                                      "Button",
                                      "TextField",
                                      "Checkbox",
                                      "Switch",
                                      "Radio",
                                      "Segmented",
                                      "Chip",
                                      "Dropdown",
                                      "MenuButton",
                                      "Stepper",
                                      "Rating",
                                      "Slider",
                                      "Progress",
                                      "Divider",
                                      "Badge",
                                      "ListTile",
                                      "AppBar",
                                      "Scaffold",
                                      "TabBar",
                                      "TabView",
                                      "NavigationRail",
                                      "NavigationBar",
                                      "Dialog",
                                      "DraggableSheet",
                                      "DatePicker",
                                      "TimePicker",
                                      "PageStack",
                                      "Root",
                                      "ModalRoute",
                                      "FloatingMessage",
                                      "MenuList",
                                      "MenuItem"};
  // Catches a missing or extra name: 61 entries match MenuItem at value 60. Only the count is
  // checked, so two swapped names still compile, and a kind added after MenuItem needs this line
  // to name it instead.
  static_assert(sizeof(names) / sizeof(names[0]) == size_t(PrimitiveKind::MenuItem) + 1);
  // k must be a declared enumerator, as the index is not range checked.
  return names[size_t(k)];
}

const char* slotName(Slot s) {
  static const char* const names[] = {
      "Child",     "Children",    "Title",  "Subtitle", "Leading",    "Trailing",
      "Actions",   "Prefix",      "Suffix", "Content",  "Background", "SecondaryBackground",
      "Feedback",  "Placeholder", "Error",  "Body",     "AppBar",     "FloatingButton",
      "BottomBar", "Drawer",      "Bottom", "Overlay",  "Message",    "Avatar",
      "Icon",      "Header"};
  // The same check with 26 names, so Header must be 25; a new name goes at its enumerator's
  // position.
  static_assert(sizeof(names) / sizeof(names[0]) == size_t(Slot::Header) + 1);
  return names[size_t(s)];
}

}  // namespace engine
