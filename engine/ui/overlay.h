#pragma once
// Page stacks, modal routes (dialogs, bottom sheets, menus, pickers) and
// floating messages. Everything is reached from a BuildContext:
//
//   auto asked = showDialog<bool>(context, [](BuildContext& c) {
//     return AlertDialog("Delete?", "This cannot be undone.", {
//         TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
//         FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); }, .label = "Delete"})});
//   });
//   auto choice = co_await asked;  // GCC 12: never await a call with temporary arguments directly
//   if (!choice) { /* dismissed */ }
//
// A route's Task resolves with the value given to pop (when it has type T),
// or nullopt when the route was dismissed (barrier tap, Escape, pop()).

#include <any>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/ui/calendar_date.h"
#include "engine/ui/primitives/common.h"
#include "engine/ui/primitives/controls.h"

namespace engine {

class ComponentTree;
class Element;
class PrimitiveElement;

// ---- page stack -----------------------------------------------------------

struct Page {
  Key key;  // identity of the page across stack changes (e.g. its location)
  Node child;
  std::string name;
  bool fullscreenDialog = false;
};

// PageStack (kind PageStack): shows the last page; the others stay mounted
// offstage. The stack is the caller's (a router): a pop asks onPop, which
// returns true when the caller removed the page and will rebuild without it.
struct PageStackProps {
  std::vector<Page> pages;
  std::function<bool(const Page& page, std::any result)> onPop;
};
Node PageStack(PageStackProps props);

// A handle on the routes around a context (use it at once; do not keep it).
class Navigator {
 public:
  static Navigator of(BuildContext& context);

  // True when pop() would do something: a modal route is open, or the
  // nearest page stack has more than one page.
  bool canPop() const;
  // Closes the topmost modal route with `result`; with none open, pops the
  // top page of the nearest page stack.
  void pop(std::any result = {});
  // pop() when canPop(); returns whether it popped.
  bool maybePop();

 private:
  Navigator(ComponentTree* tree, PrimitiveElement* stack) : tree_(tree), at_(stack) {}
  ComponentTree* tree_;
  PrimitiveElement* at_;
};

// ---- modal routes ---------------------------------------------------------

enum class ModalKind { Dialog, BottomSheet, Menu, Picker };

// ModalRoute (kind ModalRoute): made by the show* functions, as a child of
// the root in slot Overlay. Slot Child holds the route's content.
struct ModalRouteProps {
  ModalKind kind = ModalKind::Dialog;
  bool barrierDismissible = true;
  std::optional<Color> barrierColor;
  PrimitiveElement* anchor = nullptr;  // menus: the primitive the menu opens from
  bool showDragHandle = false;         // sheets
  bool scrollControlled = false;       // sheets: may take the full height
  std::string semanticLabel;
  Callback onDismiss;  // barrier tap / Escape: the engine resolves the route with nothing
  Node child;
  // The element that opened the route: inherited data (theme, providers) is
  // looked up from there, as if the route were built in its place.
  Element* opener = nullptr;
  LifeToken openerAlive;
};

struct DialogOptions {
  bool barrierDismissible = true;
  std::optional<Color> barrierColor;
  std::string semanticLabel;
};

struct SheetOptions {
  bool dismissible = true;
  bool showDragHandle = true;
  bool scrollControlled = false;
  std::optional<Color> barrierColor;
};

// The untyped core of the show* helpers: resolves with the popped value, or
// an empty std::any when dismissed.
Task<std::any> showModal(BuildContext& context, ModalKind kind, NodeBuilder builder, ModalRouteProps options);

namespace detail {
template <typename T>
std::optional<T> castResult(const std::any& a) {
  if (!a.has_value()) return std::nullopt;
  if (auto* v = std::any_cast<T>(&a)) return *v;
  if constexpr (std::is_same_v<T, std::string>) {
    if (auto* s = std::any_cast<const char*>(&a)) return std::string(*s);
  }
  return std::nullopt;
}
template <typename T>
Task<std::optional<T>> typed(Task<std::any> t) {
  std::any a = co_await t;
  co_return castResult<T>(a);
}
}  // namespace detail

template <typename T>
Task<std::optional<T>> showDialog(BuildContext& context, NodeBuilder builder, DialogOptions o = {}) {
  ModalRouteProps p;
  p.barrierDismissible = o.barrierDismissible;
  p.barrierColor = o.barrierColor;
  p.semanticLabel = o.semanticLabel;
  return detail::typed<T>(showModal(context, ModalKind::Dialog, std::move(builder), std::move(p)));
}

template <typename T>
Task<std::optional<T>> showModalBottomSheet(BuildContext& context, NodeBuilder builder, SheetOptions o = {}) {
  ModalRouteProps p;
  p.barrierDismissible = o.dismissible;
  p.showDragHandle = o.showDragHandle;
  p.scrollControlled = o.scrollControlled;
  p.barrierColor = o.barrierColor;
  return detail::typed<T>(showModal(context, ModalKind::BottomSheet, std::move(builder), std::move(p)));
}

// MenuList (kind MenuList): the body of a menu route; slot Children holds
// one MenuItem primitive (kind MenuItem, props MenuItemProps) per entry.
struct MenuItemProps {
  MenuEntry entry;
  Callback onTap;
};

// Opens a menu anchored at `anchor` (null: the context's own primitive);
// resolves with the chosen index, nullopt when dismissed.
Task<std::optional<int>> showMenu(BuildContext& context, std::vector<MenuEntry> items,
                                  PrimitiveElement* anchor = nullptr);

struct DatePickerRequest {
  CalendarDate initial;
  CalendarDate first;
  CalendarDate last;
  std::string helpText = "Select date";
  std::string cancelText = "Cancel";
  std::string confirmText = "OK";
};
Task<std::optional<CalendarDate>> showDatePicker(BuildContext& context, DatePickerRequest request);

struct DateRangePickerRequest {
  std::optional<DateRange> initial;
  CalendarDate first;
  CalendarDate last;
  std::string helpText = "Select range";
  std::string cancelText = "Cancel";
  std::string confirmText = "Save";
};
Task<std::optional<DateRange>> showDateRangePicker(BuildContext& context, DateRangePickerRequest request);

struct TimePickerRequest {
  TimeOfDay initial;
  std::string helpText = "Select time";
  std::string cancelText = "Cancel";
  std::string confirmText = "OK";
};
Task<std::optional<TimeOfDay>> showTimePicker(BuildContext& context, TimePickerRequest request);

// ---- floating messages ----------------------------------------------------

struct FloatingMessageAction {
  std::string label;
  Callback onPressed;
};

// One message at a time: showing one replaces the one on screen. It hides
// itself after `duration` (measured on engine::Clock) or when its action is
// pressed.
struct FloatingMessage {
  std::string text;
  Node content;  // optional richer content instead of `text`
  std::chrono::milliseconds duration = std::chrono::milliseconds(4000);
  std::optional<FloatingMessageAction> action;
  std::optional<Color> background, foreground, actionColor;
  bool showClose = false;
};

// FloatingMessage view (kind FloatingMessage) props, made by the engine.
struct FloatingMessageProps {
  FloatingMessage message;
  Callback onAction;
  Callback onClose;
};

void showFloatingMessage(BuildContext& context, FloatingMessage message);
void hideFloatingMessage(BuildContext& context);

}  // namespace engine
