#pragma once
// ComponentTree: the root of one element tree. It wraps the app in the
// window metrics and the overlay root, rebuilds dirty elements once per frame
// (parents first) and drives the renderer. Frames are requested through a
// FrameScheduler: GLibFrameScheduler for the real loop, the tester's own for tests.

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/element.h"
#include "engine/ui/geometry.h"
#include "engine/ui/listenable.h"
#include "engine/ui/node.h"
#include "engine/ui/renderer.h"

namespace engine {

class FocusNode;
class OverlayHost;

class FrameScheduler {
 public:
  virtual ~FrameScheduler() = default;
  // Something needs a frame: call ComponentTree::runFrame soon (once).
  virtual void scheduleFrame() = 0;
  // Widgets of unmounted subtrees wait: call ComponentTree::disposeBuried when
  // idle (again while it returns false) and true, or false to have them disposed at once.
  virtual bool scheduleDisposal() { return false; }
};

class ComponentTree {
 public:
  ComponentTree(Renderer& renderer, FrameScheduler& scheduler, Size windowSize = {1280, 720});
  ~ComponentTree();
  ComponentTree(const ComponentTree&) = delete;
  ComponentTree& operator=(const ComponentTree&) = delete;

  // Builds the tree for `app` at once (the first frame) and hands the root to the renderer.
  void mount(Node app);
  void unmountAll();

  void setWindowSize(Size size);
  Size windowSize() const { return windowSize_; }

  // Rebuilds every dirty element once, parents first, then flushes the renderer.
  void runFrame();
  bool framePending() const { return framePending_; }
  size_t framesRun() const { return frames_; }

  Renderer& renderer() const { return *renderer_; }
  Element* rootElement() const { return root_.get(); }
  PrimitiveElement* rootPrimitive() const;
  OverlayHost& overlay() const { return *overlay_; }

  // Keyboard focus.
  FocusNode* primaryFocus() const { return focus_; }
  void setFocus(FocusNode* node);  // null: nothing focused
  // Moves focus to the next/previous focusable text field or control in tree order.
  void moveFocus(bool forward);

  // How many times each element rebuilt since the last reset (tests of
  // "rebuilds once"): counts builds of stateful and stateless elements.
  size_t buildCount() const { return builds_; }

  // A press on a dialog's barrier this soon after the dialog opened is the
  // second click of a double click on what opened it, and is ignored. The
  // GTK host sets the desktop's double-click time.
  void setDoubleClickTime(std::chrono::milliseconds t) { doubleClickTime_ = t; }
  std::chrono::milliseconds doubleClickTime() const { return doubleClickTime_; }

  // Whether an action started under `key` (ButtonProps::actionKey) runs.
  bool actionKeyRunning(const std::string& key) const;
  // Runs `action` under `key` as a press of a button with that actionKey
  // would, so that its buttons show it busy and refuse a press until it
  // ends: for a form's done key, which submits what its button submits.
  // Refused (false) while an action of that key runs.
  bool startKeyedAction(const std::string& key, Action action);
  // Notifies each time an action key starts or stops running (see
  // ActionKeyBuilder).
  ChangeNotifier& actionKeys() { return actionKeys_; }

  // ---- engine internals ----
  void scheduleBuild(Element* e);
  void forgetDirty(Element* e);
  void noteRenderChildren(PrimitiveElement* e);
  void bury(std::unique_ptr<Element> e);  // unmounted subtree, destroyed at frame end
  // Destroys the native widgets and elements of subtrees unmounted in earlier
  // frames, all of them or as many as fit before `until`; true when none are left.
  bool disposeBuried(std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
  void noteBuilt() { ++builds_; }
  void requestFrame();
  void requestFocusOn(PrimitiveElement* e);
  void requestScroll(PrimitiveElement* e, double offset);
  void forgetPrimitive(PrimitiveElement* e);
  bool building() const { return building_; }
  // Counts of the keyed actions running; it outlives the tree for the
  // actions that end after it (their marks then reach nobody).
  struct RunningKeys {
    std::unordered_map<std::string, int> counts;
    ComponentTree* tree = nullptr;
    void begin(const std::string& key);
    void end(const std::string& key);
  };
  std::shared_ptr<RunningKeys> runningKeys() const { return runningKeys_; }

 private:
  // Shows the busy state anew on every control of `key`, and tells the
  // key's listeners.
  void actionKeyChanged(const std::string& key);
  struct KeysNotifier final : ChangeNotifier {
    using ChangeNotifier::notifyListeners;
  };

  void flush();
  Node wrap(Node app);

  Renderer* renderer_;
  FrameScheduler* scheduler_;
  Size windowSize_;
  Node app_;
  std::unique_ptr<Element> root_;
  std::unique_ptr<OverlayHost> overlay_;
  std::vector<Element*> dirty_;
  std::vector<PrimitiveElement*> relist_;
  std::vector<std::unique_ptr<Element>> graveyard_;
  // Unmounted in a flushed frame, already out of the native tree: their
  // widgets are destroyed after the frame that replaced them has been drawn,
  // so leaving a large subtree (a page of open days) does not delay the next paint.
  std::vector<std::unique_ptr<Element>> buried_;
  std::vector<std::unique_ptr<Element>> disposing_;  // taken from buried_, handles going
  std::vector<PrimitiveElement*> handlesLeft_;       // of disposing_, children before parents
  std::vector<PrimitiveElement*> focusRequests_;
  std::vector<std::pair<PrimitiveElement*, double>> scrollRequests_;
  FocusNode* focus_ = nullptr;
  bool framePending_ = false;
  bool building_ = false;
  size_t frames_ = 0;
  size_t builds_ = 0;
  bool rootAnnounced_ = false;
  std::chrono::milliseconds doubleClickTime_{400};
  std::shared_ptr<RunningKeys> runningKeys_;
  KeysNotifier actionKeys_;
};

// Posts frames to the default GLib main context (an idle source at redraw priority).
class GLibFrameScheduler final : public FrameScheduler {
 public:
  GLibFrameScheduler() = default;
  ~GLibFrameScheduler() override;
  void attach(ComponentTree* tree) { tree_ = tree; }
  void scheduleFrame() override;
  bool scheduleDisposal() override;

 private:
  ComponentTree* tree_ = nullptr;
  unsigned source_ = 0;
  unsigned disposal_ = 0;
};

}  // namespace engine
