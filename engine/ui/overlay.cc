/*
 * Runs the modal routes and the floating message shown above an app, and navigation through page
 * stacks. Opening a modal wraps its builder in a keyed route node with a promise; each change
 * marks the root element, whose rebuild gathers app, routes and message into one Root primitive.
 * Popping or dismissing takes the route out first and then resolves its promise, which the typed
 * show functions turn into an optional. Pickers are ordinary dialogs that keep a provisional
 * choice until it is confirmed.
 */
#include "engine/ui/overlay.h"
#include "engine/ui/primitives/layout.h"

#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"
#include "engine/ui/overlay_host.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/content.h"
#include "engine/ui/primitives/controls.h"

namespace engine {

namespace {

void visitRoot(const Primitive& p, ChildSink& s) {
  const auto& r = propsOf<RootProps>(p);
  s.add(Slot::Child, r.app);
  // Routes are added oldest first; topRouteElement relies on the newest being the last Overlay
  // child.
  s.addAll(Slot::Overlay, r.routes);
  if (r.message) s.add(Slot::Message, r.message);
}

void visitRoute(const Primitive& p, ChildSink& s) { s.add(Slot::Child, propsOf<ModalRouteProps>(p).child); }

void visitMenuList(const Primitive& p, ChildSink& s) { s.addAll(Slot::Children, propsOf<FlexProps>(p).children); }

void visitMessage(const Primitive& p, ChildSink& s) {
  const auto& m = propsOf<FloatingMessageProps>(p);
  if (m.message.content) {
    s.add(Slot::Content, m.message.content);
  } else {
    TextProps t;
    if (m.message.foreground) t.style.color = m.message.foreground;
    s.add(Slot::Content, Text(m.message.text, std::move(t)));
  }
  if (m.message.action) {
    ButtonProps b;
    b.label = m.message.action->label;
    b.onPressed = m.onAction;
    if (m.message.actionColor) b.style.foreground = m.message.actionColor;
    s.add(Slot::Actions, TextButton(std::move(b)));
  }
  if (m.message.showClose) {
    ButtonProps b;
    b.icon = "close";
    b.tooltip = "Close";
    b.onPressed = m.onClose;
    s.add(Slot::Actions, IconButton(std::move(b)));
  }
}

void visitPageStack(const Primitive& p, ChildSink& s) {
  // A page key overrides the key of its child, so a page stays recognizable when others come or
  // go; an empty page key leaves the child's own key in place.
  for (const auto& page : propsOf<PageStackProps>(p).pages)
    s.add(Slot::Children, page.key.empty() ? page.child : page.child.withKey(page.key));
}

// The root component: rebuilds the Root primitive whenever routes or the
// message change, keeping the app node identical so the app is not rebuilt.
class OverlayRoot final : public StatefulComponent {
 public:
  OverlayRoot(Node app, OverlayHost* host) : app(std::move(app)), host(host) {}
  Node app;
  OverlayHost* host;
  std::unique_ptr<StateBase> createState() const override;
};

class OverlayRootState final : public State<OverlayRoot> {
 public:
  // The host keeps this element as a raw pointer, so dispose must clear it; after that changed()
  // has nothing to mark.
  void initState() override { widget().host->setRootElement(&context().element()); }
  void dispose() override { widget().host->setRootElement(nullptr); }
  Node build(BuildContext&) override { return widget().host->buildRoot(widget().app); }
};

std::unique_ptr<StateBase> OverlayRoot::createState() const { return std::make_unique<OverlayRootState>(); }

// ---- pickers ------------------------------------------------------------------------

// Whether a picker's choice can be confirmed, and what confirming gives:
// a date or time always is one; a range only once both ends are picked.
template <typename T>
bool isChosen(const T&) {
  return true;
}
template <typename T>
bool isChosen(const std::optional<T>& v) {
  return v.has_value();
}
template <typename T>
const T& chosenValue(const T& v) {
  return v;
}
template <typename T>
const T& chosenValue(const std::optional<T>& v) {
  // Requires a value, since dereferencing an empty optional is undefined; the dialog attaches its
  // confirm handler only when isChosen is true.
  return *v;
}

// The dialog round a picker: it keeps what the picker chose; "cancel" pops
// nothing, "confirm" pops the choice. `Request` carries the initial choice
// and the dialog's texts; `content` makes the picker.
template <typename Request, typename Choice>
class PickerDialog final : public StatefulComponent {
 public:
  using Content = Node (*)(const Request&, const Choice&, std::function<void(Choice)>);
  PickerDialog(Request r, Content content) : request(std::move(r)), content(content) {}
  Request request;
  Content content;
  std::unique_ptr<StateBase> createState() const override;
};

template <typename Request, typename Choice>
class PickerDialogState final : public State<PickerDialog<Request, Choice>> {
 public:
  // The choice lives in the state because the component is immutable; this-> is needed since the
  // base class depends on the template parameters.
  void initState() override { chosen_ = this->widget().request.initial; }
  Node build(BuildContext& context) override {
    const auto& w = this->widget();
    DialogProps d;
    d.title = Text(w.request.helpText);
    // Storing the choice through setState rebuilds the dialog, so the confirm button is judged
    // again against the new choice.
    d.content = w.content(w.request, chosen_, [this](Choice c) { this->setState([&] { chosen_ = std::move(c); }); });
    ButtonProps confirm{.label = w.request.confirmText};
    // With no choice yet the button keeps an empty handler. chosenValue unwraps an optional so
    // that the std::any holds a plain DateRange: castResult matches the exact type, and an
    // optional<DateRange> inside would come out as nullopt.
    if (isChosen(chosen_)) confirm.onPressed = [this, &context] { Navigator::of(context).pop(chosenValue(chosen_)); };
    d.actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = w.request.cancelText}),
                 TextButton(std::move(confirm))};
    return Dialog(std::move(d));
  }

 private:
  Choice chosen_;
};

template <typename Request, typename Choice>
std::unique_ptr<StateBase> PickerDialog<Request, Choice>::createState() const {
  return std::make_unique<PickerDialogState<Request, Choice>>();
}

Node datePickerContent(const DatePickerRequest& r, const CalendarDate& chosen,
                       std::function<void(CalendarDate)> onChanged) {
  return DatePicker({.first = r.first, .last = r.last, .selected = chosen, .onChanged = std::move(onChanged)});
}

Node rangePickerContent(const DateRangePickerRequest& r, const std::optional<DateRange>& chosen,
                        std::function<void(std::optional<DateRange>)> onChanged) {
  DatePickerProps dp;
  dp.first = r.first;
  dp.last = r.last;
  dp.range = true;
  dp.selectedRange = chosen;
  dp.onRangeChanged = [onChanged = std::move(onChanged)](DateRange d) { onChanged(d); };
  return DatePicker(std::move(dp));
}

Node timePickerContent(const TimePickerRequest& r, const TimeOfDay& chosen, std::function<void(TimeOfDay)> onChanged) {
  return TimePicker({.selected = chosen, .onChanged = std::move(onChanged)});
}

// Opens a picker dialog; resolves with the confirmed value, or nothing.
template <typename Value, typename Choice, typename Request>
Task<std::optional<Value>> showPicker(BuildContext& context, Request request,
                                      typename PickerDialog<Request, Choice>::Content content) {
  return detail::typed<Value>(showModal(
      context, ModalKind::Picker,
      [request, content](BuildContext&) { return make<PickerDialog<Request, Choice>>(request, content); }, {}));
}

}  // namespace

// ---- OverlayHost ----------------------------------------------------------------------

OverlayHost::~OverlayHost() = default;

void OverlayHost::changed() {
  if (rootElement_) rootElement_->markNeedsBuild();
}

// Ids only grow, and each is also its node's key, which tells routes apart while others open or
// close around them. The returned task resolves when pop, the default dismiss handler or closeAll
// takes the route out.
Task<std::any> OverlayHost::push(ModalRouteProps props, NodeBuilder builder) {
  Route r{nextId_++, {}, {}, props.barrierDismissible};
  std::uint64_t id = r.id;
  props.child = make<Builder>(std::move(builder));
  if (!props.onDismiss) {
    // Searches by id, not position, since other routes may have closed in the meantime; a second
    // call finds no match and does nothing.
    props.onDismiss = [this, id] {
      for (size_t i = 0; i < routes_.size(); ++i) {
        if (routes_[i].id != id) continue;
        // Unlink the route before resolving, so whoever continues on the result already sees the
        // list without it.
        Route gone = std::move(routes_[i]);
        routes_.erase(routes_.begin() + long(i));
        changed();
        gone.promise.resolve(std::any());
        return;
      }
    };
  }
  r.node = Node(std::make_shared<const PrimitiveOf<ModalRouteProps>>(PrimitiveKind::ModalRoute, std::move(props),
                                                                     &visitRoute))
               .withKey(Key(std::int64_t(id)));
  // Take the task while r still owns the promise; the next line moves r away.
  auto task = r.promise.task();
  routes_.push_back(std::move(r));
  changed();
  return task;
}

void OverlayHost::pop(std::any result) {
  if (routes_.empty()) return;
  Route top = std::move(routes_.back());
  routes_.pop_back();
  changed();
  top.promise.resolve(std::move(result));
}

bool OverlayHost::dismissTop() {
  if (routes_.empty() || !routes_.back().dismissible) return false;
  // An action still running in the route blocks dismissal; when no element is found there is
  // nothing to ask and the route closes.
  if (PrimitiveElement* top = topRouteElement(); top && top->actionsRunning()) return false;
  pop(std::any());
  return true;
}

PrimitiveElement* OverlayHost::topRouteElement() const {
  PrimitiveElement* root = tree_.rootPrimitive();
  if (!root) return nullptr;
  PrimitiveElement* top = nullptr;
  for (const auto& c : root->children())
    if (c.slot == Slot::Overlay) top = c.element->renderElement();
  if (top && !routes_.empty() && top->node().key() == Key(std::int64_t(routes_.back().id))) return top;
  return routes_.empty() ? nullptr : top;
}

void OverlayHost::showMessage(FloatingMessage message, Element* opener) {
  std::uint64_t id = nextId_++;
  FloatingMessageProps p;
  auto action = message.action;
  // Each handler captures its message's id, because it may fire after a replacement: with message
  // 8 on screen, a late press or timer from message 7 finds a different id and leaves 8 alone.
  p.onAction = [this, id, action] {
    if (!message_ || message_->id != id) return;
    // Hide first: the action may show a message of its own, which hiding afterwards would remove.
    hideMessage();
    if (action && action->onPressed) action->onPressed();
  };
  p.onClose = [this, id] {
    if (message_ && message_->id == id) hideMessage();
  };
  auto duration = message.duration;
  p.message = std::move(message);
  Node node = Node(std::make_shared<const PrimitiveOf<FloatingMessageProps>>(PrimitiveKind::FloatingMessage,
                                                                             std::move(p), &visitMessage))
                  .withKey(Key(std::int64_t(id)));
  // Replacing the message drops the old timer, which cancels it.
  message_.reset();
  message_.emplace(Message{id, std::move(node), Clock::current().timer(duration, [this, id] {
                             if (message_ && message_->id == id) hideMessage();
                           })});
  changed();
}

void OverlayHost::hideMessage() {
  if (!message_) return;
  message_.reset();
  changed();
}

Node OverlayHost::buildRoot(const Node& app) {
  RootProps r;
  r.app = app;
  for (auto& route : routes_) r.routes.push_back(route.node);
  if (message_) r.message = message_->node;
  return Node(std::make_shared<const PrimitiveOf<RootProps>>(PrimitiveKind::Root, std::move(r), &visitRoot));
}

void OverlayHost::closeAll() {
  message_.reset();
  // Detach the list before resolving, so code that runs on a result and pushes or pops a route
  // works on the member, not on the vector being walked; clear() gives the moved-from member a
  // known empty state.
  auto routes = std::move(routes_);
  routes_.clear();
  for (auto& r : routes) r.promise.resolve(std::any());
}

Node makeOverlayRoot(Node app, OverlayHost* host) { return make<OverlayRoot>(std::move(app), host); }

// ---- context API -------------------------------------------------------------------------

Node PageStack(PageStackProps props) {
  return Node(
      std::make_shared<const PrimitiveOf<PageStackProps>>(PrimitiveKind::PageStack, std::move(props), &visitPageStack));
}

Node MenuListNode(std::vector<Node> items) {
  FlexProps f;
  f.children = std::move(items);
  return Node(std::make_shared<const PrimitiveOf<FlexProps>>(PrimitiveKind::MenuList, std::move(f), &visitMenuList));
}

Node MenuItemNode(MenuItemProps props) {
  return Node(std::make_shared<const PrimitiveOf<MenuItemProps>>(PrimitiveKind::MenuItem, std::move(props), nullptr));
}

Navigator Navigator::of(BuildContext& context) {
  return Navigator(&context.tree(), context.element().ancestorPrimitive(PrimitiveKind::PageStack));
}

// Modal routes come before pages. With none open, the last page does not count as poppable: two
// pages give true, one gives false.
bool Navigator::canPop() const {
  if (tree_->overlay().hasRoutes()) return true;
  return at_ && at_->mounted() && at_->props<PageStackProps>().pages.size() > 1;
}

void Navigator::pop(std::any result) {
  if (tree_->overlay().hasRoutes()) {
    tree_->overlay().pop(std::move(result));
    return;
  }
  if (!at_ || !at_->mounted()) return;
  const auto& p = at_->props<PageStackProps>();
  if (p.pages.size() <= 1 || !p.onPop) return;
  // Copy the handler and the page first: onPop may make the owner rebuild the stack, which can
  // destroy the props that p refers to.
  auto onPop = p.onPop;
  Page top = p.pages.back();
  onPop(top, std::move(result));
}

bool Navigator::maybePop() {
  if (!canPop()) return false;
  pop();
  return true;
}

Task<std::any> showModal(BuildContext& context, ModalKind kind, NodeBuilder builder, ModalRouteProps options) {
  // Kind and opener are set here over whatever the caller put in the options; the life token goes
  // with the raw opener pointer so that the opener's end can be noticed.
  options.kind = kind;
  options.opener = &context.element();
  options.openerAlive = context.element().lifeToken();
  return context.tree().overlay().push(std::move(options), std::move(builder));
}

Task<std::optional<int>> showMenu(BuildContext& context, std::vector<MenuEntry> items, PrimitiveElement* anchor) {
  ModalRouteProps p;
  p.anchor = anchor ? anchor : context.element().renderElement();
  p.barrierColor = colors::transparent;
  // Sharing the entries keeps copies of the builder cheap, as copying the std::function would
  // otherwise copy the whole vector.
  auto shared = std::make_shared<std::vector<MenuEntry>>(std::move(items));
  NodeBuilder builder = [shared](BuildContext& c) {
    std::vector<Node> nodes;
    for (size_t i = 0; i < shared->size(); ++i) {
      MenuItemProps item;
      item.entry = (*shared)[i];
      // Pop an int, not the size_t: castResult<int> accepts only an exact int. Tapping the third
      // entry pops 2 and the caller gets 2, while a size_t would read as dismissed.
      int index = int(i);
      item.onTap = [&c, index] { Navigator::of(c).pop(index); };
      nodes.push_back(MenuItemNode(std::move(item)));
    }
    return MenuListNode(std::move(nodes));
  };
  return detail::typed<int>(showModal(context, ModalKind::Menu, std::move(builder), std::move(p)));
}

Task<std::optional<CalendarDate>> showDatePicker(BuildContext& context, DatePickerRequest request) {
  return showPicker<CalendarDate, CalendarDate>(context, std::move(request), &datePickerContent);
}

Task<std::optional<DateRange>> showDateRangePicker(BuildContext& context, DateRangePickerRequest request) {
  // The choice is optional while the dialog is open, because no full range may be picked yet, but
  // the confirmed value is a plain DateRange.
  return showPicker<DateRange, std::optional<DateRange>>(context, std::move(request), &rangePickerContent);
}

Task<std::optional<TimeOfDay>> showTimePicker(BuildContext& context, TimePickerRequest request) {
  return showPicker<TimeOfDay, TimeOfDay>(context, std::move(request), &timePickerContent);
}

void showFloatingMessage(BuildContext& context, FloatingMessage message) {
  context.tree().overlay().showMessage(std::move(message), &context.element());
}

void hideFloatingMessage(BuildContext& context) { context.tree().overlay().hideMessage(); }

}  // namespace engine
