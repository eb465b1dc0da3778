#pragma once
// Primitive components: the leaves and containers a renderer draws. Each is a
// props struct (engine/ui/primitives/*.h) wrapped in PrimitiveOf<Props> and
// identified by a PrimitiveKind. Child nodes of a primitive are grouped in
// named slots (a button's child, an app bar's title and actions ...).

#include <cstdint>

#include "engine/ui/node.h"

namespace engine {

class PrimitiveElement;

enum class PrimitiveKind : std::uint8_t {
  Empty,
  // content
  Text,
  Icon,
  Image,
  Canvas,
  // layout
  Box,
  Row,
  Column,
  Flexible,
  Stack,
  Positioned,
  Wrap,
  Grid,
  LayoutBuilder,
  Visibility,
  AspectRatio,
  // scrolling and paging
  Scroll,
  List,
  Refresh,
  PageView,
  PageIndicator,
  CollapsingHeader,
  // input regions and semantics
  Gesture,
  Semantics,
  Focus,
  Tooltip,
  Dismissible,
  Draggable,
  DragTarget,
  // controls
  Button,
  TextField,
  Checkbox,
  Switch,
  Radio,
  Segmented,
  Chip,
  Dropdown,
  MenuButton,
  Stepper,
  Rating,
  Slider,
  // decoration and chrome
  Progress,
  Divider,
  Badge,
  ListTile,
  AppBar,
  Scaffold,
  TabBar,
  TabView,
  NavigationRail,
  NavigationBar,
  // dialogs and pickers
  Dialog,
  DraggableSheet,
  DatePicker,
  TimePicker,
  // overlays (made by the engine itself)
  PageStack,
  Root,
  ModalRoute,
  FloatingMessage,
  MenuList,
  MenuItem,
};

const char* primitiveKindName(PrimitiveKind k);

// Named places for child nodes. A primitive uses only the slots its family
// header lists; the renderer receives children tagged with their slot.
enum class Slot : std::uint8_t {
  Child,     // the one child of wrappers (box, gesture, button, tooltip ...)
  Children,  // list children (row, column, stack, wrap, grid, list items, pages of a page view)
  Title,
  Subtitle,
  Leading,
  Trailing,
  Actions,
  Prefix,
  Suffix,
  Content,
  Background,
  SecondaryBackground,
  Feedback,
  Placeholder,  // image placeholder
  Error,        // image error
  Body,
  AppBar,
  FloatingButton,
  BottomBar,
  Drawer,
  Bottom,   // app bar bottom (tab bar)
  Overlay,  // root: modal routes, in order, last on top
  Message,  // root: the floating message
  Avatar,
  Icon,
  Header,
};

const char* slotName(Slot s);

// Collects a primitive's children; builder primitives also read element
// state (constraints, visible range, current page) through element().
class ChildSink {
 public:
  // A node made while visiting (a builder's item, a button the primitive
  // adds of its own): the sink keeps a copy.
  virtual void add(Slot slot, Node node) = 0;
  // A node held by the primitive's props, which outlive the visit: the sink
  // only refers to it (a rebuild visits thousands).
  virtual void addHeld(Slot slot, const Node& node) = 0;
  virtual PrimitiveElement& element() = 0;
  // Nodes held by the props.
  void addAll(Slot slot, const std::vector<Node>& nodes) {
    for (const auto& n : nodes) addHeld(slot, n);
  }

 protected:
  ~ChildSink() = default;
};

class Primitive : public Component {
 public:
  using Visit = void (*)(const Primitive&, ChildSink&);
  Primitive(PrimitiveKind kind, Visit visit) : kind_(kind), visit_(visit) {}
  ComponentKind componentKind() const final { return ComponentKind::Primitive; }
  PrimitiveKind kind() const { return kind_; }
  void visitChildren(ChildSink& sink) const {
    if (visit_) visit_(*this, sink);
  }

 private:
  PrimitiveKind kind_;
  Visit visit_;
};

template <typename P>
class PrimitiveOf final : public Primitive {
 public:
  // Props are moved in once, straight into the node (a rebuild makes thousands).
  PrimitiveOf(PrimitiveKind kind, P&& p, Visit visit) : Primitive(kind, visit), props(std::move(p)) {}
  PrimitiveOf(PrimitiveKind kind, const P& p, Visit visit) : Primitive(kind, visit), props(p) {}
  P props;
};

// Reads the props of a primitive whose props type is known from its kind.
template <typename P>
const P& propsOf(const Primitive& p) {
  return static_cast<const PrimitiveOf<P>&>(p).props;
}

// The empty primitive: shows nothing, takes no space.
Node Empty();
// One shared empty node (what an absent child becomes).
const Node& emptyNode();

}  // namespace engine
