/*
 * Turns primitive elements into GTK widgets by giving each one a handle and forwarding the tree's
 * calls to it. create picks the handle family from the element's kind, and later calls look the
 * handle up again through the element, doing nothing when there is none. Two pieces of state are
 * shared across elements: a screen-wide style sheet that follows the theme, and a queue of handles
 * that must show their props again. That queue is emptied when a frame finishes, or by a
 * low-priority idle callback if no frame comes.
 */
#include "engine/gtk/gtk_renderer.h"

#include <algorithm>

#include "engine/base/gobject_ptr.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/theme_css.h"

namespace engine {

using gtk::Handle;

struct GtkRenderer::Impl {
  gtk::RendererContext context;
  GtkWidget* root = nullptr;
  GObjectPtr<GtkCssProvider> css;
  // Compared by address and never read through, so a theme changed in place under the same address
  // does not reload the sheet.
  const ThemeData* cssTheme = nullptr;
  // Bare pointers that own nothing. destroy takes a handle out of this queue when its element
  // goes.
  std::vector<Handle*> resync;
  guint resyncIdle = 0;

  ~Impl() {
    // The idle callback holds a bare pointer to this object, so a pending one must not outlive it.
    if (resyncIdle) g_source_remove(resyncIdle);
    if (css) {
      // The screen holds its own reference to the provider. Dropping ours alone would leave the
      // style sheet in force.
      gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css.get()));
    }
  }

  // The style sheet follows the theme the app's elements see; a new theme
  // object (a switch to dark mode) gives a new sheet.
  void applyTheme(const ThemeData& theme) {
    if (&theme == cssTheme || theme.colors.empty()) return;
    // Recorded before loading, so a rejected sheet is reported once and not again for each further
    // element with the same theme.
    cssTheme = &theme;
    // One provider serves the renderer's whole life. A later theme loads new data into it, which
    // replaces the old rules and avoids stacking providers on the screen.
    if (!css) {
      css = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
      gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css.get()),
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    std::string sheet = gtk::themeCss(theme);
    GError* error = nullptr;
    if (!gtk_css_provider_load_from_data(css.get(), sheet.c_str(), -1, &error)) {
      g_warning("Theme style sheet rejected: %s", error->message);
      g_error_free(error);
    }
  }

  void flushResync() {
    // A resync may queue handles again. Moving the list out lets those land in a fresh one for the
    // next flush, without disturbing this loop.
    auto pending = std::move(resync);
    resync.clear();
    for (Handle* h : pending) h->resync();
  }
};

GtkRenderer::GtkRenderer() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  impl->context.resyncLater = [impl](Handle* h) {
    // A handle queued twice before a flush is resynced once.
    if (std::find(impl->resync.begin(), impl->resync.end(), h) == impl->resync.end()) impl->resync.push_back(h);
    if (!impl->resyncIdle) {
      // After the frame the change asked for (frames run at default idle).
      impl->resyncIdle = g_idle_add_full(
          G_PRIORITY_LOW,
          +[](gpointer data) -> gboolean {
            auto* i = static_cast<Impl*>(data);
            // Cleared before the flush, so that a handle queued during it can schedule a new
            // callback and the destructor does not remove a source that has already ended.
            i->resyncIdle = 0;
            i->flushResync();
            return G_SOURCE_REMOVE;
          },
          impl, nullptr);
    }
  };
}

GtkRenderer::~GtkRenderer() = default;

GtkWidget* GtkRenderer::rootWidget() const { return impl_->root; }

// Asks for drawnBy, so a layout folded into its parent's widget answers with that widget.
// gtk::widgetOf would give null for it.
GtkWidget* GtkRenderer::widgetOf(const PrimitiveElement& element) {
  Handle* h = gtk::handleOf(&element);
  return h ? h->drawnBy() : nullptr;
}

std::unique_ptr<NativeHandle> GtkRenderer::create(PrimitiveElement& element) {
  // Done before the handle is made, so the widget is born under the right style sheet.
  impl_->applyTheme(element.theme());
  gtk::RendererContext& c = impl_->context;
  std::unique_ptr<Handle> h;
  switch (element.primitiveKind()) {
    case PrimitiveKind::Text:
    case PrimitiveKind::Icon:
    case PrimitiveKind::Image:
    case PrimitiveKind::Canvas: h = gtk::makeContentHandle(element, c); break;
    case PrimitiveKind::Scroll:
    case PrimitiveKind::List:
    case PrimitiveKind::Refresh:
    case PrimitiveKind::PageView:
    case PrimitiveKind::PageIndicator:
    case PrimitiveKind::CollapsingHeader:
    case PrimitiveKind::TabView:
    case PrimitiveKind::PageStack: h = gtk::makeScrollingHandle(element, c); break;
    case PrimitiveKind::Gesture:
    case PrimitiveKind::Focus:
    case PrimitiveKind::Dismissible:
    case PrimitiveKind::Draggable:
    case PrimitiveKind::DragTarget: h = gtk::makeInteractionHandle(element, c); break;
    case PrimitiveKind::Button:
    case PrimitiveKind::TextField:
    case PrimitiveKind::Checkbox:
    case PrimitiveKind::Switch:
    case PrimitiveKind::Radio:
    case PrimitiveKind::Segmented:
    case PrimitiveKind::Chip:
    case PrimitiveKind::Dropdown:
    case PrimitiveKind::MenuButton:
    case PrimitiveKind::Stepper:
    case PrimitiveKind::Rating:
    case PrimitiveKind::Slider:
    case PrimitiveKind::Progress: h = gtk::makeControlHandle(element, c); break;
    case PrimitiveKind::Divider:
    case PrimitiveKind::Badge:
    case PrimitiveKind::ListTile:
    case PrimitiveKind::AppBar:
    case PrimitiveKind::Scaffold:
    case PrimitiveKind::TabBar:
    case PrimitiveKind::NavigationRail:
    case PrimitiveKind::NavigationBar:
    case PrimitiveKind::Dialog:
    case PrimitiveKind::DraggableSheet:
    case PrimitiveKind::DatePicker:
    case PrimitiveKind::TimePicker: h = gtk::makeChromeHandle(element, c); break;
    case PrimitiveKind::Root:
    case PrimitiveKind::ModalRoute:
    case PrimitiveKind::FloatingMessage:
    case PrimitiveKind::MenuList:
    case PrimitiveKind::MenuItem: h = gtk::makeOverlayHandle(element, c); break;
    // Kinds not named above are treated as layouts, so a new kind that needs another family must
    // be listed.
    default: h = gtk::makeLayoutHandle(element, c); break;
  }
  Handle* raw = h.get();
  element.setHandle(std::move(h));  // update() may read the element's handle
  raw->update();
  // The element held the handle just for the update above. Ownership now passes to the caller.
  return element.releaseHandle();
}

// The old primitive is not needed, because a handle reads its current props from the element.
void GtkRenderer::update(PrimitiveElement& element, const Primitive&) {
  if (Handle* h = gtk::handleOf(&element)) h->update();
}

void GtkRenderer::setChildren(PrimitiveElement& parent, const std::vector<RenderChild>& children) {
  if (Handle* h = gtk::handleOf(&parent)) h->setChildren(children);
}

// Only drops what the renderer remembers about the element; the handle itself is not freed here.
// With no handle, h is null and matches nothing in the queue.
void GtkRenderer::destroy(PrimitiveElement& element) {
  Handle* h = gtk::handleOf(&element);
  auto& r = impl_->resync;
  r.erase(std::remove(r.begin(), r.end(), h), r.end());
  if (impl_->context.dragging == &element) impl_->context.dragging = nullptr;
}

bool GtkRenderer::detached(const PrimitiveElement& element) const {
  GtkWidget* w = gtk::widgetOf(&element);
  // A toplevel window has no parent by nature, so it does not count as detached. Neither does an
  // element without a widget.
  return w && !gtk_widget_get_parent(w) && !gtk_widget_is_toplevel(w);
}

void GtkRenderer::setRoot(PrimitiveElement* root) { impl_->root = root ? gtk::widgetOf(root) : nullptr; }

void GtkRenderer::stateChanged(PrimitiveElement& element, StateChange what) {
  if (Handle* h = gtk::handleOf(&element)) h->stateChanged(what);
}

void GtkRenderer::requestFocus(PrimitiveElement& element) {
  if (Handle* h = gtk::handleOf(&element)) h->focus();
}

void GtkRenderer::scrollTo(PrimitiveElement& element, double offset) {
  if (Handle* h = gtk::handleOf(&element)) h->scrollTo(offset);
}

void GtkRenderer::showItem(PrimitiveElement& element, int index, double alignment) {
  if (Handle* h = gtk::handleOf(&element)) h->showItem(index, alignment);
}

std::optional<double> GtkRenderer::itemOffset(PrimitiveElement& element, int index, double alignment) {
  Handle* h = gtk::handleOf(&element);
  return h ? h->itemOffset(index, alignment) : std::nullopt;
}

// Controlled widgets return to the app's values once the frame has applied its changes. The idle
// callback may still run afterwards and then finds an empty queue.
void GtkRenderer::frameFinished() { impl_->flushResync(); }

bool GtkRenderer::createsOnlyShown() const { return true; }

}  // namespace engine
