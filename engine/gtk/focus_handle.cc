// Focus regions: keyboard focus and keys for the subtree.

#include "engine/gtk/interaction_handles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/gtk/handle.h"
#include "engine/gtk/interaction_widgets.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/slide_box.h"
#include "engine/ui/primitives/interaction.h"

namespace engine::gtk {
namespace {

// Passes the key and focus signals of its event box on to the element, and takes the focus once by
// itself when the props ask for autofocus.
class FocusHandle final : public Handle {
 public:
  FocusHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = inputBox();
    setWidget(box);
    connect(box, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, FocusHandle* h) -> gboolean {
              // The element's answer becomes the signal's result: true stops the key here, false
              // lets GTK carry it on to the parent widgets.
              return h->el->keyPressed(keyEventFrom(ev));
            }));
    connect(box, "focus-in-event", QH_CB(+[](GtkWidget*, GdkEvent*, FocusHandle* h) -> gboolean {
              h->el->focusChanged(true);
              return FALSE;
            }));
    connect(box, "focus-out-event", QH_CB(+[](GtkWidget*, GdkEvent*, FocusHandle* h) -> gboolean {
              h->el->focusChanged(false);
              return FALSE;
            }));
  }
  void update() override {
    const auto& p = el->props<FocusProps>();
    // Set before the grab below is queued, since GTK does not give the focus to a widget that
    // cannot have it.
    gtk_widget_set_can_focus(widget(), p.canRequestFocus);
    // Only the first update that asks for it counts; later rebuilds must not pull the focus back
    // from where the user moved it.
    if (p.autofocus && !autofocused_) {
      autofocused_ = true;
      // Waits for an idle moment, as the widget may not be in a window yet during its first
      // update. The callback gets its own reference to the widget, not the handle, so it stays
      // valid if the handle goes first.
      g_idle_add_full(
          G_PRIORITY_DEFAULT_IDLE,
          +[](gpointer w) -> gboolean {
            gtk_widget_grab_focus(GTK_WIDGET(w));
            return G_SOURCE_REMOVE;
          },
          g_object_ref(widget()), g_object_unref);
    }
  }

 private:
  bool autofocused_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeFocusHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<FocusHandle>(e, c);
}

}  // namespace engine::gtk
