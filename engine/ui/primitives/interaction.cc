/*
 * Builds the nodes for input regions and reports their children. A factory moves its arguments
 * into a props struct and passes it to makePrimitive with a visit function, which later reads the
 * props back through propsOf and fills a ChildSink, so both must name the same props type. The two
 * drag-and-drop visits also read live state from the element, so what they report can differ
 * between visits of the same node.
 */
#include "engine/ui/primitives/interaction.h"

#include "engine/ui/element.h"
#include "engine/ui/primitives/make_primitive.h"

namespace engine {

namespace {

void visitGesture(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<GestureProps>(p).child); }
void visitSemantics(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<SemanticsProps>(p).child); }
void visitFocus(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<FocusProps>(p).child); }
void visitTooltip(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<TooltipProps>(p).child); }

void visitDismissible(const Primitive& p, ChildSink& s) {
  const auto& d = propsOf<DismissibleProps>(p);
  addIf(s, Slot::Child, d.child);
  addIf(s, Slot::Background, d.background);
  addIf(s, Slot::SecondaryBackground, d.secondaryBackground);
}

void visitDraggable(const Primitive& p, ChildSink& s) {
  const auto& d = propsOf<DraggableProps>(p);
  bool dragging = s.element().dragging();
  // Without a childWhenDragging the normal child stays in the slot during the drag.
  addIf(s, Slot::Child, dragging && d.childWhenDragging ? d.childWhenDragging : d.child);
  if (dragging) addIf(s, Slot::Feedback, d.feedback);
}

void visitDragTarget(const Primitive& p, ChildSink& s) {
  const auto& d = propsOf<DragTargetProps>(p);
  // The node is made during this visit and not held by the props, so it goes through add, not
  // addIf.
  if (d.builder) s.add(Slot::Child, d.builder(s.element(), s.element().dragHovering()));
}

}  // namespace

Node Gesture(GestureProps props, Node child) {
  // Replaces any child already set in the props, even when the argument is empty.
  props.child = std::move(child);
  return makePrimitive(PrimitiveKind::Gesture, std::move(props), &visitGesture);
}

Node Tappable(Callback onTap, Node child) {
  GestureProps p;
  p.onTap = std::move(onTap);
  p.cursor = MouseCursor::Pointer;
  return Gesture(std::move(p), std::move(child));
}

Node WithSemantics(Semantics semantics, Node child) {
  SemanticsProps p;
  p.semantics = std::move(semantics);
  // Reads the role from p.semantics, as the parameter has been moved from by now.
  p.header = p.semantics.role == SemanticRole::Header;
  p.child = std::move(child);
  return makePrimitive(PrimitiveKind::Semantics, std::move(p), &visitSemantics);
}

Node Focus(FocusProps props, Node child) {
  props.child = std::move(child);
  return makePrimitive(PrimitiveKind::Focus, std::move(props), &visitFocus);
}

Node Tooltip(std::string message, Node child) {
  return makePrimitive(PrimitiveKind::Tooltip, TooltipProps{std::move(message), std::move(child)}, &visitTooltip);
}

Node Dismissible(DismissibleProps props, Node child) {
  props.child = std::move(child);
  return makePrimitive(PrimitiveKind::Dismissible, std::move(props), &visitDismissible);
}

Node Draggable(DraggableProps props, Node child) {
  props.child = std::move(child);
  return makePrimitive(PrimitiveKind::Draggable, std::move(props), &visitDraggable);
}

Node DragTarget(DragTargetProps props) {
  return makePrimitive(PrimitiveKind::DragTarget, std::move(props), &visitDragTarget);
}

}  // namespace engine
