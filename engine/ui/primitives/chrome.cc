/*
 * Builds the nodes for app bars, scaffolds, tabs, dialogs, progress displays and pickers. A
 * builder function stores the props under a PrimitiveKind, often with a visitor that later reads
 * them back and hands the child nodes to a ChildSink by slot. Some visitors also ask the sink's
 * element for live state, such as its tab or scroll controller. TabScope works differently: a
 * stateful component owns a TabController and publishes it through an inherited component, where
 * tabControllerOf finds it from below.
 */
#include "engine/ui/primitives/chrome.h"

#include "engine/ui/component_tree.h"
#include "engine/ui/element.h"
#include "engine/ui/overlay.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/primitives/layout.h"
#include "engine/ui/primitives/make_primitive.h"
#include "engine/ui/tab_controller.h"
#include "engine/ui/text_editing_controller.h"

namespace engine {

namespace {

void visitProgress(const Primitive& p, ChildSink& s) { addIf(s, Slot::Content, propsOf<ProgressProps>(p).center); }
void visitBadge(const Primitive& p, ChildSink& s) { addIf(s, Slot::Child, propsOf<BadgeProps>(p).child); }

void visitTile(const Primitive& p, ChildSink& s) {
  const auto& t = propsOf<ListTileProps>(p);
  addIf(s, Slot::Leading, t.leading);
  addIf(s, Slot::Title, t.title);
  addIf(s, Slot::Subtitle, t.subtitle);
  addIf(s, Slot::Trailing, t.trailing);
}

// The bar has two forms. While searching, a Back button and a search field take the leading and
// title slots, and the given leading and title are not shown; actions and the bottom part stay in
// both forms.
void visitAppBar(const Primitive& p, ChildSink& s) {
  const auto& a = propsOf<AppBarProps>(p);
  PrimitiveElement& e = s.element();
  if (a.searching) {
    ButtonProps close;
    close.icon = "arrow_back";
    close.tooltip = "Back";
    // Goes through the element's event method and not straight to the callback, so the current
    // onSearchClosed is looked up at the press and a failure is handled there.
    close.onPressed = [&e] { e.searchClosed(); };
    s.add(Slot::Leading, IconButton(std::move(close)));
    TextFieldProps f;
    f.controller = a.searchController;
    f.hint = a.searchHint;
    f.autofocus = true;
    f.action = KeyboardAction::Search;
    f.onChanged = a.onSearchChanged;
    f.onSubmitted = a.onSearchSubmitted;
    f.filled = false;
    s.add(Slot::Title, TextField(std::move(f)));
  } else {
    if (a.leading) {
      s.add(Slot::Leading, a.leading);
    } else if (a.showBack && (a.onBack || onPushedPage(e))) {
      ButtonProps back;
      back.icon = "arrow_back";
      back.tooltip = "Back";
      // The navigator is looked up when the button is pressed, not while the bar is being built.
      back.onPressed = a.onBack ? a.onBack : Callback([&e] { Navigator::of(e).maybePop(); });
      s.add(Slot::Leading, IconButton(std::move(back)));
    }
    if (a.title) s.add(Slot::Title, a.title);
  }
  s.addAll(Slot::Actions, a.actions);
  addIf(s, Slot::Bottom, a.bottom);
}

void visitScaffold(const Primitive& p, ChildSink& s) {
  const auto& f = propsOf<ScaffoldProps>(p);
  addIf(s, Slot::AppBar, f.appBar);
  addIf(s, Slot::Body, f.body);
  addIf(s, Slot::FloatingButton, f.floatingButton);
  addIf(s, Slot::BottomBar, f.bottomBar);
  addIf(s, Slot::Drawer, f.drawer);
}

void visitTabBar(const Primitive& p, ChildSink& s) {
  for (const auto& t : propsOf<TabBarProps>(p).tabs) addIf(s, Slot::Children, t.child);
}

void visitTabView(const Primitive& p, ChildSink& s) {
  const auto& v = propsOf<TabViewProps>(p);
  PrimitiveElement& e = s.element();
  // Without a controller the first tab is shown.
  int current = e.tabController() ? e.tabController()->index() : 0;
  for (size_t i = 0; i < v.children.size(); ++i) {
    bool isCurrent = int(i) == current;
    // Without keepAlive only the current tab is built: for three tabs with 1 current the slots are
    // empty, child 1, empty. With keepAlive the element decides for each tab, told which one is
    // current.
    bool build = v.keepAlive ? e.keepTab(int(i), isCurrent) : isCurrent;
    // Unbuilt tabs hold an empty placeholder so that slot positions stay tab indexes.
    s.add(Slot::Children, build ? v.children[i] : emptyNode());
  }
}

void visitNavigation(const Primitive& p, ChildSink& s) {
  const auto& n = propsOf<NavigationProps>(p);
  addIf(s, Slot::Leading, n.leading);
  addIf(s, Slot::Trailing, n.trailing);
}

void visitDialog(const Primitive& p, ChildSink& s) {
  const auto& d = propsOf<DialogProps>(p);
  addIf(s, Slot::Icon, d.icon);
  addIf(s, Slot::Title, d.title);
  addIf(s, Slot::Content, d.content);
  s.addAll(Slot::Actions, d.actions);
  addIf(s, Slot::Child, d.child);
}

void visitSheet(const Primitive& p, ChildSink& s) {
  const auto& d = propsOf<DraggableSheetProps>(p);
  PrimitiveElement& e = s.element();
  // The builder takes a reference to the controller, so without one the sheet gets no child.
  if (d.builder && e.scrollController()) s.add(Slot::Child, d.builder(e, *e.scrollController()));
}

// TabScope: owns the controller; TabBar/TabView below find it.
class TabScopeData final : public InheritedComponent {
 public:
  TabScopeData(TabController* c, Node child) : InheritedComponent(std::move(child)), controller(c) {}
  TabController* controller;
  bool updateShouldNotify(const InheritedComponent& old) const override {
    // Compares the pointer only. Moving to another tab keeps the same controller and so does not
    // notify through here; that news travels by the controller's listeners. The cast relies on
    // `old` being of this same class.
    return static_cast<const TabScopeData&>(old).controller != controller;
  }
};

class TabScopeComponent final : public StatefulComponent {
 public:
  explicit TabScopeComponent(TabScopeProps p) : props(std::move(p)) {}
  TabScopeProps props;
  std::unique_ptr<StateBase> createState() const override;
};

class TabScopeState final : public State<TabScopeComponent> {
 public:
  void initState() override {
    // Created once for the life of the state, so the selected tab survives rebuilds. A later
    // change of initialIndex has no effect.
    controller_ = std::make_unique<TabController>(widget().props.length, widget().props.initialIndex);
    // Reads the widget at the time of the call, so the latest onChanged is used. Capturing `this`
    // fits because the state owns the controller.
    controller_->addListener([this] {
      auto fn = widget().props.onChanged;
      if (fn) fn(controller_->index());
    });
  }
  void didUpdate(const TabScopeComponent& old) override {
    // Adjusts the existing controller and does not make a new one, as widgets below hold its raw
    // pointer.
    if (old.props.length != widget().props.length) controller_->setLength(widget().props.length);
  }
  Node build(BuildContext&) override { return Node(TabScopeData(controller_.get(), widget().props.child)); }

 private:
  std::unique_ptr<TabController> controller_;
};

std::unique_ptr<StateBase> TabScopeComponent::createState() const { return std::make_unique<TabScopeState>(); }

}  // namespace

// Tells whether `e` sits on a page with another beneath it. Climbs to the nearest page stack and
// checks which of its children the climb came from: with pages A and B, an element in B comes
// through index 1 and gives true, one in A gives false. Inside a modal route the answer is false,
// since that route and not the page is what would close.
bool onPushedPage(PrimitiveElement& e) {
  // Always the element one step below `x`, non-primitive ones included, so that at the stack it is
  // the direct child to look for.
  Element* prev = &e;
  for (Element* x = e.parent(); x; prev = x, x = x->parent()) {
    if (x->kind() != ComponentKind::Primitive) continue;
    auto* p = static_cast<PrimitiveElement*>(x);
    if (p->primitiveKind() == PrimitiveKind::ModalRoute) return false;
    if (p->primitiveKind() != PrimitiveKind::PageStack) continue;
    const auto& kids = p->children();
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i].element.get() == prev) return i > 0;
    // Not mounted under it yet (first build of a new page): it is the top page.
    return p->props<PageStackProps>().pages.size() > 1;
  }
  return false;
}

Node Progress(ProgressProps props) { return makePrimitive(PrimitiveKind::Progress, std::move(props), &visitProgress); }
Node LinearProgress(std::optional<double> value) { return Progress({.kind = ProgressKind::Linear, .value = value}); }
Node CircularProgress(std::optional<double> value, double size) {
  return Progress({.kind = ProgressKind::Circular, .value = value, .size = size});
}

Node Divider(DividerProps props) { return makePrimitive(PrimitiveKind::Divider, std::move(props)); }

Node Badge(BadgeProps props, Node child) {
  // The argument replaces a child already set in the props.
  props.child = std::move(child);
  return makePrimitive(PrimitiveKind::Badge, std::move(props), &visitBadge);
}

Node ListTile(ListTileProps props) { return makePrimitive(PrimitiveKind::ListTile, std::move(props), &visitTile); }

Node AppBar(AppBarProps props) {
  // The plain text is only a fallback; a title node, when given, is kept.
  if (!props.title && !props.titleText.empty()) props.title = Text(props.titleText);
  return makePrimitive(PrimitiveKind::AppBar, std::move(props), &visitAppBar);
}

Node Scaffold(ScaffoldProps props) { return makePrimitive(PrimitiveKind::Scaffold, std::move(props), &visitScaffold); }

Node TabBar(TabBarProps props) { return makePrimitive(PrimitiveKind::TabBar, std::move(props), &visitTabBar); }
Node TabView(TabViewProps props) { return makePrimitive(PrimitiveKind::TabView, std::move(props), &visitTabView); }
Node TabScope(TabScopeProps props) { return make<TabScopeComponent>(std::move(props)); }

TabController* tabControllerOf(BuildContext& context) {
  // Null when no TabScope is above. The pointer belongs to that scope's state, so callers must
  // neither delete it nor use it after the scope has left the tree.
  auto* scope = context.find<TabScopeData>();
  return scope ? scope->controller : nullptr;
}

Node NavigationRail(NavigationProps props) {
  return makePrimitive(PrimitiveKind::NavigationRail, std::move(props), &visitNavigation);
}
Node NavigationBar(NavigationProps props) {
  return makePrimitive(PrimitiveKind::NavigationBar, std::move(props), &visitNavigation);
}

Node Dialog(DialogProps props) { return makePrimitive(PrimitiveKind::Dialog, std::move(props), &visitDialog); }

Node AlertDialog(std::string title, std::string content, std::vector<Node> actions) {
  DialogProps d;
  // Empty strings leave their slot unset, so no blank text takes up room in the dialog.
  if (!title.empty()) d.title = Text(std::move(title));
  if (!content.empty()) d.content = Text(std::move(content));
  d.actions = std::move(actions);
  d.semantics.role = SemanticRole::Dialog;
  return Dialog(std::move(d));
}

Node DraggableSheet(DraggableSheetProps props) {
  return makePrimitive(PrimitiveKind::DraggableSheet, std::move(props), &visitSheet);
}

Node DatePicker(DatePickerProps props) { return makePrimitive(PrimitiveKind::DatePicker, std::move(props)); }
Node TimePicker(TimePickerProps props) { return makePrimitive(PrimitiveKind::TimePicker, std::move(props)); }

}  // namespace engine
