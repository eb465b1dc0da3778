// Modal routes: a barrier over the app with the dialog, sheet, menu or
// picker placed on it; focus stays inside while it is open.

#include "engine/gtk/overlay_handles.h"

#include "engine/gtk/event_box_stack.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/overlay.h"

namespace engine::gtk {
namespace {

GtkWidget* lastSensitiveButton(GtkWidget* w) {
  GtkWidget* found = nullptr;
  if (GTK_IS_BUTTON(w) && gtk_widget_is_sensitive(w) && gtk_widget_get_mapped(w)) found = w;
  if (GTK_IS_CONTAINER(w)) {
    GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList* l = kids; l; l = l->next) {
      if (GtkWidget* f = lastSensitiveButton(GTK_WIDGET(l->data))) found = f;
    }
    g_list_free(kids);
  }
  return found;
}

class ModalRouteHandle final : public Handle {
 public:
  ModalRouteHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    auto [box, stack] = event_box_stack_new([this](int, int) { placeMenu(); });
    stack_ = stack;
    gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_KEY_PRESS_MASK);
    barrier_ = layout_widget_new();
    placer_ = layout_widget_new();
    for (GtkWidget* w : {barrier_, placer_}) gtk_widget_show(w);
    layout_widget_set_children(stack_, {barrier_, placer_});
    setWidget(box);
    connect(box, "button-release-event",
            QH_CB(+[](GtkWidget*, GdkEventButton* ev, ModalRouteHandle* h) -> gboolean { return h->clicked(ev); }));
    connect(box, "key-press-event",
            QH_CB(+[](GtkWidget*, GdkEventKey* ev, ModalRouteHandle* h) -> gboolean { return h->key(ev); }));
    // The route itself holds the keyboard when nothing inside can, so Tab
    // and Escape still reach it rather than the page below.
    gtk_widget_set_can_focus(box, TRUE);
    // Focus goes back where it was when the route closes.
    if (PrimitiveElement* root = e.primitiveParent()) {
      GtkWidget* top = widgetOf(root) ? gtk_widget_get_toplevel(widgetOf(root)) : nullptr;
      if (top && GTK_IS_WINDOW(top)) previous_ = gtk_window_get_focus(GTK_WINDOW(top));
      if (previous_) g_object_add_weak_pointer(G_OBJECT(previous_), reinterpret_cast<gpointer*>(&previous_));
    }
  }
  ~ModalRouteHandle() override {
    if (focusIdle_) g_source_remove(focusIdle_);
    if (!previous_) return;
    g_object_remove_weak_pointer(G_OBJECT(previous_), reinterpret_cast<gpointer*>(&previous_));
    // The route has left the window by now; focus goes back unless something
    // else took it meanwhile.
    GtkWidget* top = gtk_widget_get_toplevel(previous_);
    if (!GTK_IS_WINDOW(top)) return;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    bool ours = !focus || focus == widget() || gtk_widget_is_ancestor(focus, widget());
    if (ours && gtk_widget_is_drawable(previous_) && gtk_widget_is_sensitive(previous_))
      gtk_widget_grab_focus(previous_);
  }

  void update() override {
    const auto& p = el->props<ModalRouteProps>();
    LayoutSpec b;
    b.kind = LayoutKind::Box;
    Color dim = p.kind == ModalKind::Menu ? colors::transparent : Color(0x8A000000);
    b.color = p.barrierColor.value_or(dim);
    layout_widget_set_spec(barrier_, b);
    LayoutSpec place;
    place.kind = LayoutKind::Box;
    switch (p.kind) {
      case ModalKind::Dialog:
      case ModalKind::Picker: place.alignment = Alignment::center(); break;
      case ModalKind::BottomSheet: place.alignment = Alignment::bottomCenter(); break;
      case ModalKind::Menu: place.kind = LayoutKind::Stack; break;
    }
    layout_widget_set_spec(placer_, place);
    if (!p.semanticLabel.empty()) setAccessible(widget(), p.semanticLabel, SemanticRole::Dialog);
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    const auto& p = el->props<ModalRouteProps>();
    content_ = slotWidget(children, Slot::Child);
    if (!content_) {
      layout_widget_set_children(placer_, {});
      return;
    }
    if (p.kind == ModalKind::BottomSheet) {
      if (!sheet_) {
        sheet_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
        addClass(sheet_, "qh-sheet");
        handleBar_ = gtk_drawing_area_new();
        addClass(handleBar_, "qh-drag-handle");
        gtk_widget_set_halign(handleBar_, GTK_ALIGN_CENTER);
        gtk_widget_set_size_request(handleBar_, 32, 4);
        // The grip is the band around the bar, not just its four pixels.
        grip_ = gtk_event_box_new();
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(grip_), FALSE);
        gtk_widget_add_events(grip_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
        gtk_widget_set_margin_top(handleBar_, 6);
        gtk_widget_set_margin_bottom(handleBar_, 6);
        gtk_container_add(GTK_CONTAINER(grip_), handleBar_);
        gtk_widget_show_all(grip_);
        hold(grip_);
        LayoutSpec limit;
        limit.kind = LayoutKind::Box;
        limit.width = 640;  // as wide as the window allows, up to this
        limit.maxWidth = 640;
        sheetLimit_ = layout_widget_new(limit);
        layout_widget_set_children(sheetLimit_, {sheet_});
        gtk_widget_show_all(sheetLimit_);
        hold(sheetLimit_);
      }
      std::vector<GtkWidget*> parts;
      if (p.showDragHandle) parts.push_back(grip_);
      parts.push_back(content_);
      setBoxChildren(sheet_, parts, true);
      // A draggable sheet is dragged by the grip too.
      for (const auto& c : el->children()) {
        PrimitiveElement* r = c.slot == Slot::Child ? c.element->renderElement() : nullptr;
        if (r && r->primitiveKind() == PrimitiveKind::DraggableSheet) {
          if (Handle* sh = handleOf(r)) addSheetGrip(*sh, grip_);
        }
      }
      layout_widget_set_children(placer_, {sheetLimit_});
    } else if (p.kind == ModalKind::Menu) {
      if (!menuSlot_) {
        LayoutSpec pos;
        pos.positioned = PositionedProps{.left = 0.0, .top = 0.0};
        menuSlot_ = layout_widget_new(pos);
        gtk_widget_show(menuSlot_);
        hold(menuSlot_);
      }
      layout_widget_set_children(menuSlot_, {content_});
      layout_widget_set_children(placer_, {menuSlot_});
    } else {
      layout_widget_set_children(placer_, {content_});
    }
    if (!focused_ && !focusIdle_) {
      // Keyboard focus moves into the route once it is on screen.
      focusIdle_ = g_idle_add_full(
          GDK_PRIORITY_REDRAW + 5,
          +[](gpointer data) -> gboolean {
            auto* h = static_cast<ModalRouteHandle*>(data);
            h->focusIdle_ = 0;
            h->focused_ = true;
            if (!h->holdsFocus()) h->cycleFocus(GTK_DIR_TAB_FORWARD);
            return G_SOURCE_REMOVE;
          },
          this, nullptr);
    }
  }

  void focus() override { cycleFocus(GTK_DIR_TAB_FORWARD); }

 private:
  void placeMenu() {
    const auto& p = el->props<ModalRouteProps>();
    if (p.kind != ModalKind::Menu || !menuSlot_ || !p.anchor) return;
    GtkWidget* anchor = widgetOf(p.anchor);
    if (!anchor || !gtk_widget_get_realized(anchor) || !gtk_widget_get_realized(widget())) return;
    int x = 0, y = 0;
    int h = gtk_widget_get_allocated_height(anchor);
    if (!gtk_widget_translate_coordinates(anchor, widget(), 0, h, &x, &y)) return;
    int W = gtk_widget_get_allocated_width(widget()), H = gtk_widget_get_allocated_height(widget());
    int mw = 0, mh = 0, dummy = 0;
    if (content_) {
      gtk_widget_get_preferred_width(content_, &dummy, &mw);
      gtk_widget_get_preferred_height_for_width(content_, mw, &dummy, &mh);
    }
    x = std::clamp(x, 8, std::max(8, W - mw - 8));
    if (y + mh > H - 8) y = std::max(8, y - h - mh);
    y = std::clamp(y, 8, std::max(8, H - mh - 8));  // an anchor scrolled away keeps the menu in the window
    LayoutSpec pos = layout_widget_spec(menuSlot_);
    if (pos.positioned && pos.positioned->left == double(x) && pos.positioned->top == double(y)) return;
    pos.positioned = PositionedProps{.left = double(x), .top = double(y)};
    layout_widget_set_spec(menuSlot_, pos);
    // Called from the route's own allocation, after its children were placed:
    // a resize queued now is not taken up, so the menu is placed again here.
    GtkAllocation placed;
    gtk_widget_get_allocation(placer_, &placed);
    gtk_widget_size_allocate(placer_, &placed);
  }

  gboolean clicked(GdkEventButton* ev) {
    if (ev->button != 1) return FALSE;
    // A release inside the content (from any of its windows) is not a tap on
    // the barrier; the event's coordinates are those of its own window.
    // The surface is the dialog, or the whole sheet with its grip.
    GtkWidget* surface = el->props<ModalRouteProps>().kind == ModalKind::BottomSheet && sheet_ ? sheet_ : content_;
    GtkWidget* target = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(ev));
    if (surface && target && (target == surface || gtk_widget_is_ancestor(target, surface))) return TRUE;
    if (surface && gtk_widget_get_mapped(surface) && target == widget()) {
      int x = 0, y = 0;
      gtk_widget_translate_coordinates(widget(), surface, static_cast<int>(ev->x), static_cast<int>(ev->y), &x, &y);
      GtkAllocation a;
      gtk_widget_get_allocation(surface, &a);
      if (x >= 0 && y >= 0 && x < a.width && y < a.height) return TRUE;  // inside the dialog: not the barrier
    }
    el->barrierClicked();
    return TRUE;
  }

  GtkWidget* focusWidget() const {
    GtkWidget* top = gtk_widget_get_toplevel(widget());
    return GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
  }
  // Whether the keyboard focus is inside the route's content.
  bool holdsFocus() const {
    GtkWidget* f = focusWidget();
    return f && gtk_widget_is_ancestor(f, placer_);
  }

  // Tab order inside the route only: past the last stop it starts again at
  // the first (and backwards from the first to the last).
  void cycleFocus(GtkDirectionType dir) {
    GtkWidget* f = focusWidget();
    if (holdsFocus()) {
      if (gtk_widget_child_focus(placer_, dir)) return;
      for (GtkWidget* w = gtk_widget_get_parent(f); w; w = gtk_widget_get_parent(w)) {
        gtk_container_set_focus_child(GTK_CONTAINER(w), nullptr);
        if (w == placer_) break;
      }
    }
    if (gtk_widget_child_focus(placer_, dir)) return;
    if (!holdsFocus()) gtk_widget_grab_focus(widget());  // nothing focusable inside
  }

  gboolean key(GdkEventKey* ev) {
    if (ev->keyval == GDK_KEY_Tab || ev->keyval == GDK_KEY_ISO_Left_Tab || ev->keyval == GDK_KEY_KP_Tab) {
      bool back = ev->keyval == GDK_KEY_ISO_Left_Tab || (ev->state & GDK_SHIFT_MASK);
      cycleFocus(back ? GTK_DIR_TAB_BACKWARD : GTK_DIR_TAB_FORWARD);
      return TRUE;
    }
    if (ev->keyval == GDK_KEY_Escape) {
      el->barrierTapped();
      return TRUE;
    }
    if (ev->keyval == GDK_KEY_Return || ev->keyval == GDK_KEY_KP_Enter) {
      // Enter with nothing that takes it presses the dialog's last action.
      if (GtkWidget* b = content_ ? lastSensitiveButton(content_) : nullptr) {
        gtk_button_clicked(GTK_BUTTON(b));
        return TRUE;
      }
    }
    return FALSE;
  }

  GtkWidget* stack_;
  GtkWidget* barrier_;
  GtkWidget* placer_;
  GtkWidget* content_ = nullptr;
  GtkWidget* sheet_ = nullptr;
  GtkWidget* sheetLimit_ = nullptr;
  GtkWidget* handleBar_ = nullptr;
  GtkWidget* grip_ = nullptr;
  GtkWidget* menuSlot_ = nullptr;
  guint focusIdle_ = 0;
  bool focused_ = false;
  GtkWidget* previous_ = nullptr;  // weak
};

}  // namespace

std::unique_ptr<Handle> makeModalRouteHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<ModalRouteHandle>(e, c);
}

}  // namespace engine::gtk
