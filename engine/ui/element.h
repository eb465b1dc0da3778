#pragma once
// Elements: the live tree behind the nodes. Component elements hold one
// child; primitive elements hold slot-tagged children and a native handle.
// Renderers and the tester see PrimitiveElement; the rest is the engine's.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/async/life.h"
#include "engine/ui/build_context.h"
#include "engine/ui/calendar_date.h"
#include "engine/ui/component.h"
#include "engine/ui/geometry.h"
#include "engine/ui/primitive.h"
#include "engine/ui/primitives/content.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/primitives/interaction.h"
#include "engine/ui/renderer.h"

namespace engine {

class ComponentTree;
class InheritedElement;
class PrimitiveElement;
class TextEditingController;
class FocusNode;
class ScrollController;
class PageController;
class TabController;
class FormController;
struct ThemeData;

// An element's life (LifeOwner) ends when it leaves the tree: coroutines
// bound to it are not resumed after that, whileAlive callbacks are dropped.
class Element : public BuildContext, public LifeOwner {
 public:
  Element(const Node& node, ComponentTree& tree);
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  virtual ~Element();

  const Node& node() const { return node_; }
  ComponentKind kind() const { return node_->componentKind(); }
  Element* parent() const { return parent_; }
  int depth() const { return depth_; }
  bool mounted() const override { return mounted_; }
  ComponentTree& tree() const override { return *tree_; }
  Element& element() override { return *this; }

  // Direct children in order.
  virtual void forEachChild(const std::function<void(Element&)>& fn) = 0;
  // The primitive this element draws as: itself or its first primitive descendant.
  virtual PrimitiveElement* renderElement() = 0;
  // The state of a stateful element, else null.
  virtual StateBase* state() { return nullptr; }
  // False when an ancestor hides this element (inactive tabs and pages, an
  // IndexedStack's other children, pages under the top of a page stack).
  bool onstage() const;

  void markNeedsBuild();
  bool dirty() const { return dirty_; }
  // Nearest ancestor primitive of `kind` (through modal routes to their opener).
  PrimitiveElement* ancestorPrimitive(PrimitiveKind kind);

  // ---- engine internals ----
  virtual void mount(Element* parent);
  virtual void update(const Node& next) = 0;
  virtual void rebuild() = 0;
  virtual void unmount();
  void addDependent(InheritedElement* on);

 protected:
  const InheritedComponent* inherited(std::type_index type, bool depend) override;
  StateBase* nextState(StateBase* after) override;
  // Reconciles one child: updates `child` in place when the node matches, else replaces it.
  std::unique_ptr<Element> updateChild(std::unique_ptr<Element> child, const Node& next);
  // Updates `child` in place with `next`, which canUpdate its node.
  void updateMatching(Element& child, const Node& next);
  // Called when this element's render element changed, so the nearest
  // primitive ancestor re-lists its native children.
  void renderChildChanged();

  Node node_;
  ComponentTree* tree_;
  Element* parent_ = nullptr;
  int depth_ = 0;
  bool mounted_ = false;
  bool dirty_ = false;
  bool inDirtyList_ = false;
  std::vector<InheritedElement*> dependencies_;

  friend class ComponentTree;
  friend class InheritedElement;
  friend class PrimitiveElement;
};

// Whether `next` can update an element built from `current`: same type,
// same primitive kind, same key.
bool canUpdate(const Node& current, const Node& next);
std::unique_ptr<Element> inflate(const Node& node, ComponentTree& tree);

class PrimitiveElement final : public Element {
 public:
  PrimitiveElement(const Node& node, ComponentTree& tree);
  ~PrimitiveElement() override;

  const Primitive& primitive() const { return static_cast<const Primitive&>(*node_.get()); }
  PrimitiveKind primitiveKind() const { return primitive().kind(); }
  template <typename P>
  const P& props() const {
    return propsOf<P>(primitive());
  }

  NativeHandle* handle() const { return handle_.get(); }
  template <typename H>
  H* handleAs() const {
    return static_cast<H*>(handle_.get());
  }
  // Native children as last given to Renderer::setChildren.
  const std::vector<RenderChild>& renderChildren() const { return renderChildren_; }
  // Element children with their slots (components included).
  struct Child {
    Slot slot;
    std::unique_ptr<Element> element;
  };
  const std::vector<Child>& children() const { return children_; }
  // The nearest primitive ancestor.
  PrimitiveElement* primitiveParent() const;

  void forEachChild(const std::function<void(Element&)>& fn) override;
  PrimitiveElement* renderElement() override { return this; }

  // ---- what the element shows beyond its props ----
  // Accepts input: buttons with a callback and not busy, fields enabled, toggles with onChanged ...
  bool enabled() const;
  // A control whose action runs, or whose actionKey's action runs (or a
  // button marked busy).
  bool busy() const;
  // The window-wide key its action runs under (empty: its own).
  const std::string& actionKey() const;
  // ModalRoute: an action started inside it runs, so it is not dismissed.
  bool actionsRunning() const;
  // Inside a modal route whose action runs: presses are refused.
  bool inRouteHoldingAction() const;
  // The text a reader sees on this primitive (text, button label, field text, chip label ...).
  std::string visibleText() const;
  std::string semanticLabel() const;
  // Every text the primitive itself draws (label, hint, helper, error,
  // counter of a field; tab and destination labels ...): what finders match.
  std::vector<std::string> shownTexts() const;
  // Labels of the choosable items drawn from props (tabs, destinations,
  // segments, steps); selectIndex(i) chooses item i.
  std::vector<std::string> itemLabels() const;
  // Whether item i (of itemLabels) is the selected one.
  bool itemSelected(int i) const;
  // Chips, radios, list tiles, switches/check boxes that are on.
  bool selected() const;
  // Slider, rating and progress values (0 when none).
  double value() const;
  // TabView with keepAlive: whether tab i is to be built (records the current one).
  bool keepTab(int i, bool current);
  TextEditingController* textController() const;
  FocusNode* focusNode() const;
  ScrollController* scrollController() const;
  PageController* pageController() const;
  TabController* tabController() const;
  // Text field: the error shown (errorText, else the validator's last answer).
  std::optional<std::string> shownError() const;
  // Text field: "n/max" when a counter shows.
  std::string counterText() const;
  bool refreshing() const { return refreshing_; }
  ImageLoadState imageState() const { return imageState_; }
  // List/Grid builders: items [firstBuiltItem(), builtItems()) are built
  // (the first is 0 unless a renderer asked for a window with showItems).
  int builtItems() const { return builtItems_; }
  int firstBuiltItem() const { return firstBuiltItem_; }
  // LayoutBuilder: the constraints last reported by the renderer.
  std::optional<BoxConstraints> reportedConstraints() const { return constraints_; }
  // DragTarget: a draggable hovers.
  bool dragHovering() const { return dragHovering_; }
  // Draggable: a drag is under way (Feedback shows, Placeholder replaces the child).
  bool dragging() const { return dragging_; }
  // DraggableSheet: current fraction.
  double sheetExtent() const { return sheetExtent_; }
  // Child index shown by Stack(index)/TabView/PageView/PageStack/Stepper; -1 when all show.
  int shownChild() const;

  // ---- events from the renderer (and the tester) ----
  // Each checks enabled() where it matters and runs the props' callbacks.
  void tap();
  void doubleTap();
  void longPress();
  void secondaryTap(Offset at);
  void hover(bool inside);
  void tapAt(Offset at);                   // canvas
  void hoverAt(std::optional<Offset> at);  // canvas
  void textEdited(TextEditValue value);    // filters run here; the controller follows
  void submitted();                        // keyboard action; moves focus on Next
  void focusChanged(bool focused);
  bool keyPressed(const KeyEvent& key);  // true when handled
  void scrolled(double offset, double maxExtent, double viewport);
  void requestItems(int count);  // List/Grid builders
  // List/Grid builder: build exactly items [first, end), for renderers that place
  // items by their index and keep only what is near the viewport.
  void showItems(int first, int end);
  void laidOut(BoxConstraints constraints, Size size);
  void toggled(bool value);     // checkbox, switch, chip selection
  void selectIndex(int index);  // dropdown, tabs, navigation, segment tap, stepper step, page dots
  void valueChanged(double value, bool final = true);  // slider, rating
  void refreshRequested();
  void pageChanged(int page);
  // `settled` (optional) hears whether the item was dismissed: false when the
  // direction is not allowed or confirmDismiss said no.
  void swiped(DismissDirection direction, std::function<void(bool)> settled = {});
  void dragStarted();
  void dragEnded(PrimitiveElement* target);                   // target DragTarget or null
  void dragOver(PrimitiveElement* draggable, bool entering);  // on a DragTarget
  void imageStateChanged(ImageLoadState state);
  void datePicked(CalendarDate date);
  void rangePicked(DateRange range);
  void timePicked(TimeOfDay time);
  void sheetExtentChanged(double fraction);
  void deleteTapped();   // input chip
  void barrierTapped();  // modal route: Escape, back, a tap outside
  // A pointer press on the barrier: ignored within the double-click time of
  // the route's opening (the second click of the one that opened it).
  void barrierClicked();
  void searchClosed();  // app bar in search mode

  // ---- engine internals ----
  void mount(Element* parent) override;
  void update(const Node& next) override;
  void rebuild() override;
  void unmount() override;
  void relistRenderChildren();
  void busyChanged();        // the renderer shows the busy state anew
  const ThemeData& theme();  // the nearest theme (no dependency); for renderers
  void validate();           // text field in a form
  void resetField();
  void setHandle(std::unique_ptr<NativeHandle> h) { handle_ = std::move(h); }
  std::unique_ptr<NativeHandle> releaseHandle() { return std::move(handle_); }

 private:
  struct Owned;  // controllers this element created for itself
  void reconcileChildren();
  void attachControllers(const Primitive* old);
  void detachControllers();
  void syncFromController();
  // Runs a press's action with this element busy until it ends.
  void startAction(Action action);
  void routeActionsChanged(int by);

  std::unique_ptr<NativeHandle> handle_;
  std::vector<Child> children_;
  std::vector<RenderChild> renderChildren_;
  std::unique_ptr<Owned> owned_;
  std::optional<BoxConstraints> constraints_;
  std::optional<std::string> validatorError_;
  bool validated_ = false;
  bool refreshing_ = false;
  bool dragHovering_ = false;
  bool dragging_ = false;
  ImageLoadState imageState_ = ImageLoadState::Loading;
  int builtItems_ = 0;
  int firstBuiltItem_ = 0;
  bool windowedItems_ = false;
  double sheetExtent_ = 0;
  int listenerId_ = 0;
  int focusListener_ = 0;
  FormController* form_ = nullptr;

  friend class ComponentTree;
};

}  // namespace engine
