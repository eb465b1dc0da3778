// The root: the app, the modal routes over it and the floating message.

#include "engine/gtk/overlay_handles.h"

#include "engine/gtk/handle.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/gtk/widget_search.h"
#include "engine/ui/overlay.h"

namespace engine::gtk {
namespace {

class RootHandle final : public Handle {
 public:
  RootHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* overlay = gtk_overlay_new();
    addClass(overlay, "qh-root");
    setWidget(overlay);
    pointer_ = pointer_layer_new(overlay);
    gtk_widget_show(pointer_);
    hold(pointer_);
    // Alt+Left and the mouse's back button press the back button of the top
    // layer (the page, or the modal route over it), as GNOME applications do;
    // heard at the window, which gets them whatever holds the focus or the pointer.
    connect(overlay, "hierarchy-changed", QH_CB(+[](GtkWidget* w, GtkWidget*, RootHandle* h) { h->listenAt(w); }));
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    GtkOverlay* overlay = GTK_OVERLAY(widget());
    setBinChild(widget(), slotWidget(children, Slot::Child));
    std::vector<GtkWidget*> layers = slotWidgets(children, Slot::Overlay);
    routes_ = layers;
    if (GtkWidget* m = slotWidget(children, Slot::Message)) layers.push_back(m);
    layers.push_back(pointer_);  // drag feedback goes over everything
    GtkWidget* main = gtk_bin_get_child(GTK_BIN(widget()));
    GList* current = gtk_container_get_children(GTK_CONTAINER(widget()));
    for (GList* l = current; l; l = l->next) {
      auto* w = GTK_WIDGET(l->data);
      if (w != main && std::find(layers.begin(), layers.end(), w) == layers.end()) {
        gtk_container_remove(GTK_CONTAINER(widget()), w);
      }
    }
    g_list_free(current);
    for (size_t i = 0; i < layers.size(); ++i) {
      GtkWidget* w = layers[i];
      if (gtk_widget_get_parent(w) != widget()) {
        if (GtkWidget* p = gtk_widget_get_parent(w)) gtk_container_remove(GTK_CONTAINER(p), w);
        gtk_overlay_add_overlay(overlay, w);
      }
      gtk_overlay_reorder_overlay(overlay, w, static_cast<int>(i));
    }
    gtk_overlay_set_overlay_pass_through(overlay, pointer_, TRUE);
  }

 private:
  static constexpr guint kMouseBackButton = 8;

  void listenAt(GtkWidget* w) {
    GtkWidget* top = gtk_widget_get_toplevel(w);
    if (!GTK_IS_WINDOW(top) || top == window_) return;
    window_ = top;
    connect(top, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, RootHandle* h) -> gboolean {
              const auto mods = ev->state & gtk_accelerator_get_default_mod_mask();
              const bool altLeft =
                  (ev->keyval == GDK_KEY_Left || ev->keyval == GDK_KEY_KP_Left) && mods == GDK_MOD1_MASK;
              return altLeft && h->pressBack(ev->window);
            }));
    connect(top, "button-press-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, RootHandle* h) -> gboolean {
              return ev->type == GDK_BUTTON_PRESS && ev->button == kMouseBackButton && h->pressBack(ev->window);
            }));
  }

  bool pressBack(GdkWindow* from) {
    if (!window_ || !from || gdk_window_get_toplevel(from) != gtk_widget_get_window(window_)) return false;
    GtkWidget* top = routes_.empty() ? gtk_bin_get_child(GTK_BIN(widget())) : routes_.back();
    GtkWidget* back = top ? findShownBackButton(top) : nullptr;
    if (!back) return false;
    gtk_button_clicked(GTK_BUTTON(back));
    return true;
  }

  GtkWidget* pointer_;
  GtkWidget* window_ = nullptr;     // the window listened at
  std::vector<GtkWidget*> routes_;  // the modal routes, the top one last
};

}  // namespace

std::unique_ptr<Handle> makeRootHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<RootHandle>(e, c);
}

}  // namespace engine::gtk
