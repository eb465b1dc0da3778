// The root: the app, the modal routes over it and the floating message.

#include "engine/gtk/overlay_handles.h"

#include "engine/gtk/handle.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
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
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    GtkOverlay* overlay = GTK_OVERLAY(widget());
    setBinChild(widget(), slotWidget(children, Slot::Child));
    std::vector<GtkWidget*> layers = slotWidgets(children, Slot::Overlay);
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
  GtkWidget* pointer_;
};

}  // namespace

std::unique_ptr<Handle> makeRootHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<RootHandle>(e, c);
}

}  // namespace engine::gtk
