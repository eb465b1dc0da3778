/*
 * Builds the layout nodes and reports their children; sizing is left to others, apart from the
 * column count of a grid. Factories fill a props struct and pair it with a visit function through
 * makePrimitive, and several are only presets of another, such as Padding over Box or Spacer over
 * Expanded. Plain visits pass on nodes the props hold, while the grid and layout builder visits
 * call user builders and depend on the element's current state.
 */
#include "engine/ui/primitives/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"
#include "engine/ui/primitives/make_primitive.h"

namespace engine {

namespace {

void visitBox(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<BoxProps>(p).child); }
void visitFlex(const Primitive& p, ChildSink& s) { s.addAll(Slot::Children, propsOf<FlexProps>(p).children); }
void visitFlexible(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<FlexibleProps>(p).child); }
void visitStack(const Primitive& p, ChildSink& s) { s.addAll(Slot::Children, propsOf<StackProps>(p).children); }
void visitPositioned(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<PositionedProps>(p).child); }
void visitWrap(const Primitive& p, ChildSink& s) { s.addAll(Slot::Children, propsOf<WrapProps>(p).children); }

void visitGrid(const Primitive& p, ChildSink& s) {
  const auto& g = propsOf<GridProps>(p);
  // Without a builder the held children are used and itemCount is ignored; with one, children is
  // ignored.
  if (!g.itemBuilder) {
    s.addAll(Slot::Children, g.children);
    return;
  }
  PrimitiveElement& e = s.element();
  // builtItems() is used as an end index, not a count. With a first item of 20, builtItems() of 50
  // and itemCount of 35, items 20 to 34 are built; a first item at or past the end builds none.
  int n = std::min(e.builtItems(), g.itemCount);
  for (int i = e.firstBuiltItem(); i < n; ++i) {
    Node item = g.itemBuilder(e, i);
    // As in lists: unkeyed items keep their element by index while the built
    // window slides.
    if (item.key().empty())
      item = std::move(item).withKey(Key::object(reinterpret_cast<const void*>(std::uintptr_t(i) + 1)));
    s.add(Slot::Children, std::move(item));
  }
}

void visitLayoutBuilder(const Primitive& p, ChildSink& s) {
  const auto& props = propsOf<LayoutBuilderProps>(p);
  PrimitiveElement& e = s.element();
  BoxConstraints c;
  // A reported size wins; the window size only stands in until there is one.
  if (auto reported = e.reportedConstraints()) {
    c = *reported;
  } else {
    c = BoxConstraints::loose(e.tree().windowSize());
  }
  if (props.builder) s.add(Slot::Child, props.builder(e, c));
}

void visitVisibility(const Primitive& p, ChildSink& s) {
  const auto& v = propsOf<VisibilityProps>(p);
  // A hidden child with keepState is added just like a visible one, so the sink cannot tell them
  // apart; only the props say that it is hidden.
  if (v.visible || v.keepState) addIf(s, Slot::Child, v.child);
}

void visitAspect(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<AspectRatioProps>(p).child); }

}  // namespace

Node Box(BoxProps props) { return makePrimitive(PrimitiveKind::Box, std::move(props), &visitBox); }
Node Box(BoxProps props, Node child) {
  // The argument replaces props.child even when it is empty. The call below then picks the
  // one-argument overload.
  props.child = std::move(child);
  return Box(std::move(props));
}
Node Padding(EdgeInsets padding, Node child) { return Box({.padding = padding, .child = std::move(child)}); }
Node Center(Node child) { return Box({.alignment = Alignment::center(), .child = std::move(child)}); }
Node Align(Alignment alignment, Node child) { return Box({.alignment = alignment, .child = std::move(child)}); }
Node SizedBox(std::optional<double> width, std::optional<double> height, Node child) {
  return Box({.width = width, .height = height, .child = std::move(child)});
}
Node Opacity(double opacity, Node child) { return Box({.opacity = opacity, .child = std::move(child)}); }

Node Row(FlexProps props, std::vector<Node> children) {
  // A non-empty argument replaces the children in the props; an empty one, which is also the
  // default, leaves them alone. The other factories taking a child list follow the same rule.
  if (!children.empty()) props.children = std::move(children);
  return makePrimitive(PrimitiveKind::Row, std::move(props), &visitFlex);
}
Node Column(FlexProps props, std::vector<Node> children) {
  if (!children.empty()) props.children = std::move(children);
  return makePrimitive(PrimitiveKind::Column, std::move(props), &visitFlex);
}
Node Row(std::vector<Node> children) { return Row(FlexProps{}, std::move(children)); }
Node Column(std::vector<Node> children) { return Column(FlexProps{}, std::move(children)); }

Node Expanded(Node child, int flex) {
  return makePrimitive(PrimitiveKind::Flexible, FlexibleProps{flex, FlexFit::Tight, std::move(child)}, &visitFlexible);
}
Node Flexible(Node child, int flex) {
  return makePrimitive(PrimitiveKind::Flexible, FlexibleProps{flex, FlexFit::Loose, std::move(child)}, &visitFlexible);
}
// The empty child draws nothing, but the tight fit still claims its share of the free space.
Node Spacer(int flex) { return Expanded(Empty(), flex); }

Node Stack(StackProps props, std::vector<Node> children) {
  if (!children.empty()) props.children = std::move(children);
  return makePrimitive(PrimitiveKind::Stack, std::move(props), &visitStack);
}
Node IndexedStack(int index, std::vector<Node> children) {
  StackProps p;
  // Index 0 also counts as set, since the field is an optional. visitStack reports all children
  // whatever the index, which keeps the unshown ones mounted.
  p.index = index;
  return Stack(std::move(p), std::move(children));
}

Node Positioned(PositionedProps props, Node child) {
  props.child = std::move(child);
  return makePrimitive(PrimitiveKind::Positioned, std::move(props), &visitPositioned);
}
// Zero pins an edge, whereas an unset edge would leave it open, so all four must be given.
Node PositionedFill(Node child) { return Positioned({.left = 0, .top = 0, .right = 0, .bottom = 0}, std::move(child)); }

Node Wrap(WrapProps props, std::vector<Node> children) {
  if (!children.empty()) props.children = std::move(children);
  return makePrimitive(PrimitiveKind::Wrap, std::move(props), &visitWrap);
}

Node Grid(GridProps props, std::vector<Node> children) {
  if (!children.empty()) props.children = std::move(children);
  return makePrimitive(PrimitiveKind::Grid, std::move(props), &visitGrid);
}

int gridColumnCount(const GridProps& p, double width) {
  // A fixed count wins over the extent, and with neither set the grid has one column.
  if (p.crossAxisCount > 0) return p.crossAxisCount;
  if (p.maxCrossAxisExtent <= 0) return 1;
  // As many columns as keep each at most maxCrossAxisExtent wide.
  double w = std::max(0.0, width);
  // n columns have n - 1 gaps, so adding one spacing to the width lets each column count as extent
  // plus spacing. For width 500, extent 200 and spacing 10 this is 510 / 210, rounded up to 3,
  // giving cells of 160; rounding down to 2 would give 245, over the limit.
  int n = int(std::ceil((w + p.crossAxisSpacing) / (p.maxCrossAxisExtent + p.crossAxisSpacing)));
  // A width of 0 without spacing gives 0 above, and callers still need at least one column.
  return std::max(1, n);
}

Node LayoutBuilder(LayoutWidgetBuilder builder) {
  return makePrimitive(PrimitiveKind::LayoutBuilder, LayoutBuilderProps{std::move(builder)}, &visitLayoutBuilder);
}

Node Visibility(bool visible, Node child, bool keepState) {
  return makePrimitive(PrimitiveKind::Visibility, VisibilityProps{visible, keepState, std::move(child)},
                       &visitVisibility);
}

Node AspectRatio(double ratio, Node child) {
  return makePrimitive(PrimitiveKind::AspectRatio, AspectRatioProps{ratio, std::move(child)}, &visitAspect);
}

}  // namespace engine
