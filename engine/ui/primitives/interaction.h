#pragma once
// Input regions and semantics: tap/long-press/right-click/hover regions,
// semantics labels, focus and keys, tooltips, swipe-to-dismiss, drag and drop.

#include <any>
#include <optional>

#include "engine/async/task.h"
#include "engine/ui/primitives/common.h"

namespace engine {

struct DragDetails {
  Offset position;  // within the region
  Offset delta;     // since the last update
};

// Gesture (kind Gesture). `ink` asks the renderer for a pressed/hover
// highlight shaped by `inkRadius`. A region with no callback ignores input.
struct GestureProps {
  Callback onTap;
  Action action;          // in place of onTap: busy as ButtonProps::action
  std::string actionKey;  // as ButtonProps::actionKey; a busy key also refuses onTap
  Callback onDoubleTap;
  Callback onLongPress;
  std::function<void(Offset)> onSecondaryTap;  // right click, position within the region
  ValueChanged<bool> onHover;
  ValueChanged<DragDetails> onDragStart;
  ValueChanged<DragDetails> onDragUpdate;
  Callback onDragEnd;
  bool ink = false;
  BorderRadius inkRadius;
  MouseCursor cursor = MouseCursor::Default;
  Semantics semantics;
  Node child;
};
Node Gesture(GestureProps props, Node child);
Node Tappable(Callback onTap, Node child);

// Semantics (kind Semantics): an accessible name/role on any subtree.
struct SemanticsProps {
  Semantics semantics;
  bool header = false;
  bool liveRegion = false;
  Node child;
};
Node WithSemantics(Semantics semantics, Node child);

struct KeyEvent {
  std::string key;  // "Enter", "Escape", "Tab", "ArrowDown", "a", "F5"
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// Focus (kind Focus): a focusable region that sees key presses while it or a
// descendant has focus. onKey returns true when it handled the key.
struct FocusProps {
  FocusNode* focusNode = nullptr;
  bool autofocus = false;
  bool canRequestFocus = true;
  std::function<bool(const KeyEvent&)> onKey;
  ValueChanged<bool> onFocusChange;
  Node child;
};
Node Focus(FocusProps props, Node child);

// Tooltip (kind Tooltip): shown by the renderer on hover / long press.
struct TooltipProps {
  std::string message;
  Node child;
};
Node Tooltip(std::string message, Node child);

enum class DismissDirection { StartToEnd, EndToStart, Horizontal, Up, Down };

// Dismissible (kind Dismissible): swipe-to-dismiss. The renderer calls
// PrimitiveElement::swiped(direction); the engine asks confirmDismiss (when
// set) and then calls onDismissed. The parent must stop building the item.
// Slots: Child, Background (shown behind when swiping to the end),
// SecondaryBackground (swiping to the start).
struct DismissibleProps {
  DismissDirection direction = DismissDirection::Horizontal;
  Node background;
  Node secondaryBackground;
  std::function<Task<bool>(DismissDirection)> confirmDismiss;
  ValueChanged<DismissDirection> onDismissed;
  Node child;
};
Node Dismissible(DismissibleProps props, Node child);

// Draggable (kind Draggable): carries `data` to a DragTarget. The renderer
// reports dragStarted()/dragEnded(target). Slots: Child (childWhenDragging in
// its place while a drag is under way), Feedback (only while dragging).
struct DraggableProps {
  std::any data;
  Node feedback;
  Node childWhenDragging;
  Callback onDragStarted;
  ValueChanged<bool> onDragEnd;  // true when a target accepted it
  bool longPress = false;        // start on long press instead of at once
  Node child;
};
Node Draggable(DraggableProps props, Node child);

// DragTarget (kind DragTarget): builder is rebuilt with `hovering` true while
// an acceptable draggable is over it.
struct DragTargetProps {
  std::function<bool(const std::any&)> willAccept;  // absent: accepts everything
  std::function<void(const std::any&)> onAccept;
  std::function<Node(BuildContext&, bool hovering)> builder;
};
Node DragTarget(DragTargetProps props);

}  // namespace engine
