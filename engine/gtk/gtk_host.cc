/*
 * Puts an application's component tree on screen inside a GTK widget. runApp finds the active
 * view, chooses a starting size, mounts the tree, and then gives the root widget to the view, in
 * that order because the widget exists only after the mount. From then on size allocations of the
 * view become window sizes of the tree. The view's destroy signal ends the host, which unmounts
 * the tree. The clipboard backend is installed before the mount, so components can use it from
 * their first build.
 */
#include "engine/gtk/gtk_host.h"

#include <gtk/gtk.h>

#include "engine/async/promise.h"
#include "engine/embed/view_host.h"
#include "engine/gtk/desktop_color_scheme.h"
#include "engine/gtk/gtk_renderer.h"
#include "engine/gtk/window_lifecycle.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/component_tree.h"

namespace engine {
namespace {

// The desktop clipboard behind engine::clipboard.
class GtkClipboardBackend final : public ClipboardBackend {
 public:
  void setText(const std::string& text) override {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), static_cast<int>(text.size()));
  }
  Task<std::optional<std::string>> getText() override {
    // The answer comes through a callback, so the promise lives on the heap and belongs to that
    // callback once the request is made. The task is taken first for the same reason: the promise
    // must not be touched after the request.
    auto* promise = new Promise<std::optional<std::string>>();
    auto task = promise->task();
    gtk_clipboard_request_text(
        gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
        +[](GtkClipboard*, const gchar* text, gpointer data) {
          auto* p = static_cast<Promise<std::optional<std::string>>*>(data);
          p->resolve(text ? std::optional<std::string>(text) : std::nullopt);
          delete p;
        },
        promise);
    return task;
  }
};

}  // namespace

struct GtkHost::Impl {
  explicit Impl(Size size) : tree(renderer, scheduler, size) {
    scheduler.attach(&tree);
    if (GtkSettings* settings = gtk_settings_get_default()) {
      int ms = 0;
      g_object_get(settings, "gtk-double-click-time", &ms, nullptr);
      if (ms > 0) tree.setDoubleClickTime(std::chrono::milliseconds(ms));
    }
  }
  // The tree is built with references to the renderer and the scheduler, so both are declared
  // before it. Members are destroyed in reverse, which ends the tree first.
  GtkRenderer renderer;
  GLibFrameScheduler scheduler;
  ComponentTree tree;
  GtkWidget* tracked = nullptr;
  gulong sizeHandler = 0;
};

GtkHost::GtkHost(Size windowSize) : impl_(std::make_unique<Impl>(windowSize)) {}

GtkHost::~GtkHost() {
  // If the widget went first, the weak pointer has set tracked to null and its handler is gone
  // too. Otherwise both are undone here, or GTK would later call into, or write null into, a freed
  // Impl.
  if (impl_->tracked) {
    g_signal_handler_disconnect(impl_->tracked, impl_->sizeHandler);
    g_object_remove_weak_pointer(G_OBJECT(impl_->tracked), reinterpret_cast<gpointer*>(&impl_->tracked));
  }
  impl_->tree.unmountAll();
}

void GtkHost::mount(Node app) { impl_->tree.mount(std::move(app)); }

GtkWidget* GtkHost::widget() const { return impl_->renderer.rootWidget(); }

// Expects one call per host, since tracked and sizeHandler have room for a single connection.
void GtkHost::trackSize(GtkWidget* widget) {
  impl_->tracked = widget;
  g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&impl_->tracked));
  impl_->sizeHandler =
      g_signal_connect(widget, "size-allocate", G_CALLBACK((+[](GtkWidget*, GdkRectangle* a, gpointer data) {
                         auto* impl = static_cast<Impl*>(data);
                         Size s{double(a->width), double(a->height)};
                         // GTK can allocate the same size again, for example when a widget only
                         // moves. The comparison keeps such a signal from reaching the tree as a
                         // resize.
                         if (impl->tree.windowSize() != s) impl->tree.setWindowSize(s);
                       })),
                       impl_.get());
}

ComponentTree& GtkHost::tree() { return impl_->tree; }
GtkRenderer& GtkHost::renderer() { return impl_->renderer; }

void runApp(Node app) {
  GtkWidget* view = activeView();
  if (!view) {
    g_critical("runApp: no engine view is running an application");
    return;
  }
  // Static because the clipboard is given a bare pointer, which has to stay valid after this
  // function returns.
  static GtkClipboardBackend clipboardBackend;
  clipboard::setBackend(&clipboardBackend);
  Size size{1280, 720};
  GtkWidget* top = gtk_widget_get_toplevel(view);
  if (GTK_IS_WINDOW(top)) {
    int w = 0, h = 0;
    gtk_window_get_default_size(GTK_WINDOW(top), &w, &h);
    // GTK reports -1 for a default dimension that was not set. Both must be positive, so 800 by -1
    // keeps 1280 by 720.
    if (w > 0 && h > 0) size = {double(w), double(h)};
    followWindowLifecycle(GTK_WINDOW(top));
  }
  followDesktopColorScheme();
  // Owned by the destroy handler connected below, which deletes it.
  auto* host = new GtkHost(size);
  host->mount(std::move(app));
  host->trackSize(view);
  // The tree lives as long as the view: it goes when the window closes,
  // while GTK is still there to take its widgets.
  g_signal_connect(view, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     clipboard::setBackend(nullptr);
                     delete static_cast<GtkHost*>(data);
                   }),
                   host);
  setViewContent(view, host->widget());
}

}  // namespace engine
