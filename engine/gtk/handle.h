#pragma once
// The GTK side of one primitive element, shared by the handle families.

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/life.h"
#include "engine/base/gobject_ptr.h"
#include "engine/gtk/gtk_renderer.h"
#include "engine/gtk/layout_widget.h"
#include "engine/ui/element.h"
#include "engine/ui/theme_data.h"

// A lambda as a signal callback; variadic so commas inside it are fine.
#define QH_CB(...) G_CALLBACK((__VA_ARGS__))

namespace engine::gtk {

class Handle;

// What handles need of the renderer.
struct RendererContext {
  // Re-applies props to controlled widgets after the user changed them,
  // at the end of the frame the change caused (or at once when none runs).
  std::function<void(Handle*)> resyncLater;
  // The draggable being dragged (drag and drop between regions).
  PrimitiveElement* dragging = nullptr;
};

// Its life ends with it: a member coroutine of a handle is never resumed
// after the handle is gone (engine/async/life.h).
class Handle : public NativeHandle, public LifeOwner {
 public:
  Handle(PrimitiveElement& element, RendererContext& context) : el(&element), ctx(&context) {}
  ~Handle() override;

  // Applies the element's props (after create and on every update).
  virtual void update() {}
  // The element's native children changed.
  virtual void setChildren(const std::vector<RenderChild>& children);
  virtual void stateChanged(StateChange) {}
  // Code asked for focus.
  virtual void focus();
  virtual void scrollTo(double) {}
  // A List builder: code asked for an item in view (Renderer::showItem).
  virtual void showItem(int /*index*/, double /*alignment*/) {}
  virtual std::optional<double> itemOffset(int /*index*/, double /*alignment*/) { return std::nullopt; }
  // Shows the props again after a user change the app may not have taken.
  virtual void resync() { update(); }

  GtkWidget* widget() const { return outer_.get(); }
  // The widget that draws the element: its own, or for a layout folded into
  // its parent's widget (which has none), that one.
  virtual GtkWidget* drawnBy() const { return widget(); }

  // Connects a signal; every connection is dropped with the handle, so no
  // callback outlives it.
  gulong connect(gpointer instance, const char* signal, GCallback callback, bool after = false);
  // Keeps an object alive for the handle's lifetime, taking over one
  // reference the caller owns (a gesture, a widget whose floating reference
  // was sunk).
  void keep(GObject* object);
  // Keeps a widget the handle made for its lifetime (sinking its floating
  // reference), so that it outlives being taken out of its container.
  GtkWidget* hold(GtkWidget* widget);

  PrimitiveElement* el;
  RendererContext* ctx;

 protected:
  void setWidget(GtkWidget* w);  // takes the floating reference

 private:
  GObjectPtr<GtkWidget> outer_;
  std::vector<std::pair<GObjectPtr<GObject>, gulong>> connections_;
  std::vector<GObjectPtr<GObject>> kept_;
};

Handle* handleOf(const PrimitiveElement* e);
GtkWidget* widgetOf(const PrimitiveElement* e);
// The widgets of children in `slot`, in order.
std::vector<GtkWidget*> slotWidgets(const std::vector<RenderChild>& children, Slot slot);
GtkWidget* slotWidget(const std::vector<RenderChild>& children, Slot slot);
// Puts `child` (or nothing) as the only child of a GtkBin.
void setBinChild(GtkWidget* bin, GtkWidget* child);
// Makes `children` the children of a GtkBox, in order.
void setBoxChildren(GtkWidget* box, const std::vector<GtkWidget*>& children, bool expand_last = false);

// Widget helpers.
void addClass(GtkWidget* w, const char* cls);
void setClass(GtkWidget* w, const char* cls, bool on);
void setAccessible(GtkWidget* w, const std::string& name, SemanticRole role);
void setAccessibleRole(GtkWidget* w, AtkRole role);
AtkRole atkRoleFor(SemanticRole role);
PangoAttrList* textAttributes(const TextStyle& style);
// A label showing an icon glyph (empty when the font lacks the name).
GtkWidget* iconLabel(const std::string& name, double size, std::optional<Color> color = std::nullopt);
void setIconLabel(GtkWidget* label, const std::string& name, double size, std::optional<Color> color);
std::string iconText(const std::string& name);
KeyEvent keyEventFrom(const GdkEventKey* event);
void cairoColor(cairo_t* cr, Color c);

// Handle families.
std::unique_ptr<Handle> makeLayoutHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeContentHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeScrollingHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeInteractionHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeControlHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeChromeHandle(PrimitiveElement& e, RendererContext& c);
std::unique_ptr<Handle> makeOverlayHandle(PrimitiveElement& e, RendererContext& c);

}  // namespace engine::gtk
